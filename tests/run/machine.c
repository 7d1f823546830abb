/* Code that a plain 68000 can execute where the straightforward instruction
 * does not exist: shift counts outside 1 to 8, tests of addresses and of
 * constants, addresses as the source of byte operations, of and, or, muls and
 * of an addition to memory, byte constants beyond a byte, the low-order part
 * of a long in memory, and a target address that the count of a
 * shift-assignment pushed off its register. */
long counts[2] = { 0, 3 };
long *row;
long **rows;

machine()
{
	long x, y, l, *p, ***r3, i;
	char c, d;

	/* tests of an address and of constants */
	x = 0;
	if (&x)
		x = 1;
	check(1, x);
	if ("text")
		x = 2;
	check(2, x);
	while (1)
		break;
	if (0)
		x = 3;
	check(2, x);
	for (i = 0; !(i == 3); i++)
		;
	check(3, i);

	/* an address as the source of byte, and, or, multiply and add */
	y = (long) &x;
	c = 5;
	c = c + (long) &x;
	d = y + 5;
	check(d, c);
	l = 0 | (long) &x;
	check(1, l == y);
	l = 6;
	check(1, l * (long) &x == l * y);
	l = 10;
	l += (long) &x;
	check(1, l == y + 10);
	l = (long) &x & 1;
	check(0, l);

	/* byte constants beyond a byte */
	c = 1000;
	check(-24, c);
	c += 1000;
	check(-48, c);

	/* the low-order part of a long in memory */
	l = 1000;
	l = l * 1000;
	c = l;
	check(64, c);
	i = 300;
	l = l / i;
	check(3333, l);

	/* *p <<= count, where the count needs two address temporaries */
	x = 1;
	p = &x;
	row = counts;
	rows = &row;
	r3 = &rows;
	i = 1;
	*p <<= *(i + **r3);
	check(8, x);
	return 0;
}

main()
{
	machine();
	return report();
}
