/* stdlib.h: memory, numbers from text, sorting, the environment and the end of
 * the program, from the m68k C library, declared in the language kc68 accepts.
 * Include it with quotes: #include "stdlib.h".
 *
 * On the bare 68000 (kc68cc --target=68000) the run-time has malloc, calloc,
 * realloc, free, atoi, atol, abs, labs, exit and abort; the rest is the Linux C
 * library's.
 *
 * Include each header once in a source file, and do not declare what it
 * declares yourself (stdio.h says why). NULL is in stdio.h. RAND_MAX, which
 * is 2147483647, is not defined: kc68's integer constants have 16 bits.
 * Functions that return nothing (free, qsort, srand) are declared int.
 */
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

char *malloc();
char *calloc();
char *realloc();
int free();

int atoi();
long atol();
long strtol();
unsigned strtoul();
int abs();
long labs();
int rand();
int srand();

int qsort();
char *bsearch();

char *getenv();
int system();
int atexit();
int exit();
int abort();
