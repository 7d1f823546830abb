/*
 * A series of includes by plain and subfolder names, then one declaration.
 */
#include "both.h"
#include "sub/outer.h"
#include "first.h"
#include "second.h"
#include "inner.h"
#include "none.h"
int last;
