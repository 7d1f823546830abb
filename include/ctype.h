/* ctype.h: the classes of characters, from the m68k C library, declared in the
 * language kc68 accepts. Include it with quotes: #include "ctype.h". The bare
 * 68000's run-time (kc68cc --target=68000) has all of them, for ASCII.
 *
 * Each test is a function of the library (not a macro), called with a
 * character as an int (an unsigned char's value, or EOF) and returning
 * non-zero when the character is of the class. Include each header once in a
 * source file, and do not declare what it declares yourself (stdio.h says why).
 */
int isalpha();
int isdigit();
int isalnum();
int isxdigit();
int isspace();
int isupper();
int islower();
int ispunct();
int isprint();
int isgraph();
int iscntrl();
int toupper();
int tolower();
