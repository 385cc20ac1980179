/*
 * Declares Level() alone; the dependency on dialogue/Panel.h stays in Level.cpp.
 */
#pragma once
int Level();
