/* Declarations before and after an included header of globals and a define. */
int before;
#include "decls.h"
int after;
