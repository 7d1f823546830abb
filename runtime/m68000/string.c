/* string.c: the string and memory functions of the run-time on the bare
 * 68000.  Written in the language kc68 compiles.
 */

strlen(s)
char *s;
{
	char *p;

	for (p = s; *p; p++)
		;
	/* As numbers: a difference of pointers is found with a 16-bit division. */
	return (int) p - (int) s;
}

char *strcpy(to, from)
char *to, *from;
{
	char *p;

	p = to;
	while (*p++ = *from++)
		;
	return to;
}

/* Compares as unsigned bytes, as C's strcmp does. */
strcmp(a, b)
char *a, *b;
{
	while (*a && *a == *b) {
		a++;
		b++;
	}
	return (*a & 255) - (*b & 255);
}

char *memcpy(to, from, count)
char *to, *from;
unsigned count;
{
	char *p;

	p = to;
	while (count-- > 0)
		*p++ = *from++;
	return to;
}

char *memset(to, c, count)
char *to;
unsigned count;
{
	char *p;

	p = to;
	while (count-- > 0)
		*p++ = c;
	return to;
}
