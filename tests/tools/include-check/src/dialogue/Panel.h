/*
 * Declares Panel() without including base/Base.h, which only its definition needs.
 */
#pragma once
int Panel();
