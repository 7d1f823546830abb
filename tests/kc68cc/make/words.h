/* words.h: what count.c and words.c share. */
#include "stdio.h"
#include "ctype.h"
#define WORD_MAX 20
#define WORD_ROOM 21
