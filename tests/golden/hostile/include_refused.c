#include "include_refused.c"
#include "cycle_a.h"
#include "/dev/zero"
#include "fifo.h"
#include "folder.h"
int end;
