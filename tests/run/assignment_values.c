/* The values that assignments yield, used where the code once went wrong:
 * wanted narrower than the object they were computed in (a store into a short
 * or char, a divisor, a factor), as the left operand of & and | after landing
 * in an address register, and postfix steps whose values a comma throws away.
 * Globals and locals whose address is taken stay in memory, so the narrowed
 * values are memory operands. */
long gl;
short gs;
char gc;
long gla[3];
short gsa[3];
char ca[4], cb[4], cd[4];

struct pair {
	long first;
	long second;
} gp;

/* 0x31234: a long whose three low-order bytes all differ from its high-order
 * ones */
mixed()
{
	long x;

	x = 3;
	return x * 256 * 256 + 0x1234;
}

narrowing()
{
	long l, *lp;
	short s;
	char c;

	lp = &l;
	/* a compound assignment to a long, stored into a short or char */
	gsa[1] = 29989;
	gp.first = 0;
	gsa[2] = gp.first -= gsa[1];
	check(-29989, gsa[2]);
	check(-29989, gp.first);
	gl = mixed();
	gs = gl |= 1;
	check(0x1235, gs);
	gc = gl += 0x10;
	check(0x45, gc);
	gs = gl <<= 4;
	check(0x2450, gs);
	check(0x3124, gl >> 8);
	gc = gl &= 0x7ff0;
	check(0x50, gc);
	check(0x2450, gl);
	/* a plain assignment's value, narrower than the long it was read from */
	gl = mixed();
	gs = gla[1] = gl;
	check(0x1234, gs);
	gc = gla[2] = gl;
	check(0x34, gc);
	check(1, gla[2] == mixed());
	/* the same through a local in the frame */
	l = 255;
	s = l = l;
	check(255, s);
	c = l -= 14;
	check(-15, c);
	check(241, *lp);
	/* a narrowed value as a divisor and as a factor: the word of lower order
	 * holds the value, the other one is 0 */
	gl = 6;
	l = 100;
	l /= (gl += 1);
	check(14, l);
	l = 5;
	check(40, l * (gl += 1));
	check(8, gl);
	return 0;
}

/* The value of a compound assignment to a short is widened in an address
 * register; & and | must take it into a data register. */
logic_on_words()
{
	long x, y;

	gs = 0;
	x = (gs += 1) & 7;
	y = (gs += 1) | 8;
	check(1, x);
	check(10, y);
	x = (gs -= 3) & 255;
	check(255, x);
	gs = 2;
	x = (gs <<= 2) | 1;
	check(9, x);
	x = (gs |= 16) & 24;
	check(24, x);
	x = (gs &= 12) | 3;
	check(11, x);
	check(8, gs);
	return 0;
}

/* Postfix steps whose values a comma ignores, each on an element addressed
 * through an address temporary. */
steps_ignored()
{
	long k;

	k = 1;
	(ca[k]--, cb[k]--);
	check(-1, ca[1]);
	check(-1, cb[1]);
	(ca[k]++, cb[k]++, cd[k]++);
	check(0, ca[1]);
	check(0, cb[1]);
	check(1, cd[1]);
	for (k = 0; k < 3; ca[k]++, cb[k]--, k++)
		cd[k] += 2;
	check(1, ca[0]);
	check(1, ca[1]);
	check(1, ca[2]);
	check(0, ca[3]);
	check(-1, cb[2]);
	check(3, cd[1]);
	return 0;
}

main()
{
	narrowing();
	logic_on_words();
	steps_ignored();
	return report();
}
