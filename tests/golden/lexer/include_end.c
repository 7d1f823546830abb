/*
 * Includes a header whose last declaration is unfinished, then a lone semicolon.
 */
#include "include_end.h"
;
