/* stdio.h: input and output through the m68k C library, declared in the
 * language kc68 accepts. Include it with quotes: #include "stdio.h".
 *
 * On the bare 68000 (kc68cc --target=68000) the run-time has stdin, stdout,
 * stderr, printf, fprintf, sprintf, putchar, puts, fputc, putc, fputs, fflush,
 * getchar, getc and fgetc, for those three streams only; the rest is the
 * Linux C library's.
 *
 * kc68 has no conditional directives, and a name declared or defined twice is
 * an error (5), so include each header once in a source file, do not declare
 * what it declares yourself, and look for a name in the one header that has
 * it: NULL and EOF are here, EXIT_SUCCESS in stdlib.h.
 *
 * A FILE is a structure only the library looks into; a program holds pointers
 * to it, here pointers to char. Functions that return nothing (clearerr,
 * perror, rewind, setbuf) and those that return an int are declared int.
 */
#define FILE char
#define NULL 0
#define EOF (-1)
#define BUFSIZ 8192
#define FILENAME_MAX 4096
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

extern FILE *stdin;
extern FILE *stdout;
extern FILE *stderr;

FILE *fopen();
FILE *freopen();
FILE *tmpfile();
int fclose();
int fflush();
int setvbuf();
int setbuf();

int printf();
int fprintf();
int sprintf();
int snprintf();
int scanf();
int fscanf();
int sscanf();

int getchar();
int getc();
int fgetc();
int ungetc();
char *fgets();
int putchar();
int putc();
int fputc();
int puts();
int fputs();

int fread();
int fwrite();
int fseek();
long ftell();
int rewind();
int feof();
int ferror();
int clearerr();
int fileno();
int perror();
int remove();
int rename();
