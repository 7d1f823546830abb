/*
 * Includes of itself, a cyclic header, /dev/zero and other names, then one declaration.
 */
#include "include_refused.c"
#include "cycle_a.h"
#include "/dev/zero"
#include "fifo.h"
#include "folder.h"
#include "include_refused.s"
#include "include_refused.lis"
int end;
