/* What the bare 68000's run-time offers beyond the basics, used through the
 * headers of include/ as any program uses them: the character classes, the
 * string and memory functions, numbers from text, sprintf, calloc and
 * realloc, the output functions that take a stream, and standard input
 * (headers.in).  The program prints what each call gave; the same file
 * built for Linux (with the m68k C library) must print the same, which
 * CMakeLists.txt checks too. */
#include "stdio.h"
#include "stdlib.h"
#include "string.h"
#include "ctype.h"

/* The number of the bytes 0 to 255 in a class, its first and its last. */
show_class(name, count, first, last)
char *name;
{
	printf("%s %d %d %d\n", name, count, first, last);
}

/* Each class over every byte value, and EOF, which is in none. */
classes()
{
	int c, i, n, first, last, eof;
	static char *names[] = { "isalpha", "isdigit", "isalnum", "isxdigit",
		"isspace", "isupper", "islower", "ispunct", "isprint", "isgraph",
		"iscntrl" };

	for (i = 0; i < 11; i++) {
		n = first = last = 0;
		for (c = 0; c < 256; c++)
			if (in_class(i, c)) {
				if (n++ == 0)
					first = c;
				last = c;
			}
		show_class(names[i], n, first, last);
	}
	eof = 0;
	for (i = 0; i < 11; i++)
		eof += in_class(i, EOF) != 0;
	printf("EOF in %d classes, toupper %d, tolower %d\n", eof, toupper(EOF), tolower(EOF));
	for (c = 0; c < 128; c++)
		putchar(toupper(c) == c ? (tolower(c) == c ? '.' : 'u') : 'l');
	putchar('\n');
}

in_class(i, c)
{
	switch (i) {
	case 0:
		return isalpha(c);
	case 1:
		return isdigit(c);
	case 2:
		return isalnum(c);
	case 3:
		return isxdigit(c);
	case 4:
		return isspace(c);
	case 5:
		return isupper(c);
	case 6:
		return islower(c);
	case 7:
		return ispunct(c);
	case 8:
		return isprint(c);
	case 9:
		return isgraph(c);
	}
	return iscntrl(c);
}

/* The sign of a comparison: -1, 0 or 1. */
sign(n)
{
	return n < 0 ? -1 : n > 0;
}

strings()
{
	char a[32], b[8];
	char *s, *t;
	int i;

	strcpy(a, "kc");
	printf("[%s]", strcat(a, "68"));
	printf("[%s]", strncat(a, "cc and more", 2));
	printf("[%s]\n", strncat(a, "!", 5));
	memset(b, 'x', 8);
	strncpy(b, "ab", 5);
	for (i = 0; i < 8; i++)
		printf("%d ", b[i]);
	strncpy(b, "abcdefgh", 3);
	printf("%c%c%c%d\n", b[0], b[1], b[2], b[3]);
	printf("%d %d %d %d %d\n", sign(strncmp("abcd", "abcz", 3)),
	       sign(strncmp("abcd", "abcz", 4)), sign(strncmp("ab", "abc", 5)),
	       sign(strncmp("x", "y", 0)), sign(strncmp("\310", "a", 1)));
	s = "hello, world";
	printf("%d %d %d %d ", strchr(s, 'o') - s, strrchr(s, 'o') - s, strchr(s, 0) - s,
	       strrchr(s, 0) - s);
	printf("%d %d\n", strchr(s, 'z') == NULL, strrchr(s, 'z') == NULL);
	t = "aab";
	printf("%d %d %d %d\n", strstr(s, "world") - s, strstr(s, "") - s,
	       strstr(s, "worlds") == NULL, strstr(t, "ab") - t);
}

memory()
{
	char a[16];
	int i;

	printf("%d %d %d ", sign(memcmp("abc", "abd", 3)), sign(memcmp("abc", "abd", 2)),
	       sign(memcmp("\310", "a", 1)));
	s_memchr();
	strcpy(a, "0123456789");
	memmove(a + 2, a, 5);
	printf("%s ", a);
	strcpy(a, "0123456789");
	memmove(a, a + 3, 5);
	printf("%s\n", a);
}

/* memchr looks beyond a NUL: the block is "abc", NUL, "def". */
s_memchr()
{
	char s[8];

	strcpy(s, "abc");
	strcpy(s + 4, "def");
	printf("%d %d ", memchr(s, 'e', 7) - s, memchr(s, 'e', 3) == NULL);
}

numbers()
{
	printf("%d %d %d %d %d ", atoi("  -1234567xyz"), atoi("+42"), atoi("2147483647"),
	       atoi(""), atoi("\t\n 7"));
	printf("%d %d %d %d\n", atol("-99"), abs(-5), abs(5), labs(-20000));
}

formats()
{
	char buffer[64];
	int n;

	n = sprintf(buffer, "%5d|%-4s|%03x|%c|%%|%ld", 42, "ab", 10, 'z', -7);
	printf("%d [%s]\n", n, buffer);
	n = sprintf(buffer, "");
	printf("%d [%s]\n", n, buffer);
	n = printf("%s %d\n", "printf gives", 16);
	printf("%d\n", n);
}

heap()
{
	int *p, i, zeros;
	char *s;

	p = (int *) calloc(10, 4);
	zeros = 0;
	for (i = 0; i < 10; i++)
		zeros += p[i] == 0;
	s = malloc(4);
	strcpy(s, "abc");
	s = realloc(s, 100);
	strcat(s, "def");
	printf("%d %s %d\n", zeros, s, realloc(NULL, 8) != NULL);
	free(s);
	free((char *) p);
}

streams()
{
	int c;

	fputs("fputs", stdout);
	fputc(' ', stdout);
	putc('p', stdout);
	fprintf(stdout, "%s\n", "utc");
	fflush(stdout);
	/* The input, its first byte by each function that reads it. */
	c = getchar();
	putchar(c);
	c = getc(stdin);
	putchar(c);
	c = fgetc(stdin);
	putchar(c);
	while ((c = getchar()) != EOF)
		putchar(toupper(c));
	printf("%d\n", getchar());
}

main()
{
	classes();
	strings();
	memory();
	numbers();
	formats();
	heap();
	streams();
	return EXIT_SUCCESS;
}
