/* string.h: strings and blocks of memory, from the m68k C library, declared in
 * the language kc68 accepts. Include it with quotes: #include "string.h".
 *
 * On the bare 68000 (kc68cc --target=68000) the run-time has strlen, strcpy,
 * strncpy, strcat, strncat, strcmp, strncmp, strchr, strrchr, strstr, memcpy,
 * memmove, memset, memcmp and memchr; the rest is the Linux C library's.
 *
 * Include each header once in a source file, and do not declare what it
 * declares yourself (stdio.h says why). NULL is in stdio.h. Lengths and
 * counts are unsigned ints of 32 bits, as kc68's int is.
 */
int strlen();
char *strcpy();
char *strncpy();
char *strcat();
char *strncat();
int strcmp();
int strncmp();
char *strchr();
char *strrchr();
char *strstr();
char *strpbrk();
int strspn();
int strcspn();
char *strtok();
char *strdup();
char *strerror();

char *memcpy();
char *memmove();
char *memset();
int memcmp();
char *memchr();
