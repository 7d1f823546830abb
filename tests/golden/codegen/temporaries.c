/* The bookkeeping of temporaries. spill: x takes a data temporary before the
 * address of *p takes an address temporary, the call pushes both, and the
 * address comes back first: it is read in place and its slot dropped after x
 * is popped. quotient: the dividend is a condition value, so the quotient is
 * copied into a temporary, after the divisor's temporary was given back.
 * steps: two postfix steps whose values a comma ignores each give back their
 * address temporary once. */
long *p, x, y, k;
long a, b, c, d, e;
char ca[4], cb[4];

spill()
{
	y = x >= (*p += f());
}

quotient()
{
	y = (a || b) / (c - 1) + (d + e);
}

steps()
{
	(ca[k]--, cb[k]--);
}
