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

char *strcat(to, from)
char *to, *from;
{
	strcpy(to + strlen(to), from);
	return to;
}

/* Appends at most count bytes of from, and a NUL. */
char *strncat(to, from, count)
char *to, *from;
unsigned count;
{
	char *p;

	p = to + strlen(to);
	while (count-- > 0 && *from)
		*p++ = *from++;
	*p = 0;
	return to;
}

/* Copies at most count bytes, and fills the rest of the count with NULs. */
char *strncpy(to, from, count)
char *to, *from;
unsigned count;
{
	char *p;

	p = to;
	for (; count > 0 && *from; count--)
		*p++ = *from++;
	for (; count > 0; count--)
		*p++ = 0;
	return to;
}

strncmp(a, b, count)
char *a, *b;
unsigned count;
{
	for (; count > 0; count--) {
		if (*a != *b || *a == 0)
			return (*a & 255) - (*b & 255);
		a++;
		b++;
	}
	return 0;
}

/* The first c in s (its NUL included), or 0. */
char *strchr(s, c)
char *s;
{
	c = c & 255;
	for (;; s++) {
		if ((*s & 255) == c)
			return s;
		if (*s == 0)
			return 0;
	}
}

/* The last c in s (its NUL included), or 0. */
char *strrchr(s, c)
char *s;
{
	char *found;

	c = c & 255;
	found = 0;
	for (;; s++) {
		if ((*s & 255) == c)
			found = s;
		if (*s == 0)
			return found;
	}
}

/* The first place where the text of part begins in s, or 0. */
char *strstr(s, part)
char *s, *part;
{
	char *a, *b;

	for (;; s++) {
		for (a = s, b = part; *b && *a == *b; a++, b++)
			;
		if (*b == 0)
			return s;
		if (*s == 0)
			return 0;
	}
}

memcmp(a, b, count)
char *a, *b;
unsigned count;
{
	for (; count > 0; count--, a++, b++)
		if (*a != *b)
			return (*a & 255) - (*b & 255);
	return 0;
}

/* Copies count bytes between blocks that may overlap. */
char *memmove(to, from, count)
char *to, *from;
unsigned count;
{
	char *p;

	if (to <= from)
		return memcpy(to, from, count);
	p = to + count;
	from += count;
	while (count-- > 0)
		*--p = *--from;
	return to;
}

/* The first byte c among the count from s, or 0. */
char *memchr(s, c, count)
char *s;
unsigned count;
{
	c = c & 255;
	for (; count > 0; count--, s++)
		if ((*s & 255) == c)
			return s;
	return 0;
}
