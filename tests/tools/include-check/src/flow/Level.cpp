/*
 * Adds one to Panel(), which makes the result Base() plus two.
 */
#include "flow/Level.h"

#include "dialogue/Panel.h"

int Level() {
    return Panel() + 1;
}
