/*
 * Puts the dialogue layer's number one above whatever Base() returns.
 */
#include "dialogue/Panel.h"

#include "base/Base.h"

int Panel() {
    return Base() + 1;
}
