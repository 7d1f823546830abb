/*
 * The mirror of its partner: includes it back, then declares one integer.
 */
#include "cycle_a.h"
int b;
