/*
 * Includes its partner header first, which includes this one back.
 */
#include "cycle_b.h"
int a;
