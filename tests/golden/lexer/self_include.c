/*
 * Includes itself on its first line, then defines a macro.
 */
#include "self_include.c"
#define X 1
