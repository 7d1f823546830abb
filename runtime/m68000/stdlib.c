/* stdlib.c: numbers from text, absolute values and the abnormal end of a
 * program on the bare 68000, as stdlib.h declares them (exit is in
 * startup.c, malloc, calloc, realloc and free in malloc.c).  Written in the
 * language kc68 compiles.
 */

/* The number at the start of s, after blanks, with an optional sign; as
 * the C library's, it is not checked for overflow.  kc68 multiplies 16-bit
 * values, so the number is scaled by 10 with shifts. */
atol(s)
char *s;
{
	int n, negative;

	while (*s == ' ' || (*s >= 9 && *s <= 13))
		s++;
	negative = *s == '-';
	if (*s == '-' || *s == '+')
		s++;
	n = 0;
	while (*s >= '0' && *s <= '9')
		n = (n << 3) + (n << 1) + (*s++ - '0');
	return negative ? -n : n;
}

atoi(s)
char *s;
{
	return atol(s);
}

abs(n)
{
	return n < 0 ? -n : n;
}

labs(n)
{
	return n < 0 ? -n : n;
}

/* Ends the run at once with status 134, 128 + SIGABRT, as a shell reports a
 * program that aborted. */
abort()
{
	kc68_stop(134);
}
