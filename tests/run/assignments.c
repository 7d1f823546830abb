/* Assignments: plain and compound assignment to long, short and char objects
 * that are globals, locals, parameters, array elements and structure members
 * reached through pointers; the values the assignments yield; prefix and
 * postfix steps of values and pointers, with their values used and ignored. */
long gl;
short gs;
char gc;
long garr[5];
char cbuf[6];

struct rec {
	char tag;
	short count;
	long total;
	struct rec *next;
};

struct rec r1, r2;

/* Builds hi * 10000 + lo, so big(9, 0) is 90000: expected values wider than a short come from
   small literals. */
big(hi, lo)
{
	return hi * 10000 + lo;
}

plain()
{
	long a, b, x;
	char c;
	short s;

	a = b = 7;
	check(7, a);
	check(7, b);
	a = b = 0;
	check(0, a + b);
	x = (a = 5) + (b = 6);
	check(11, x);
	/* a char takes the low-order byte, a short the low-order word */
	x = 3;
	/* x becomes 3 * 65536 + 0x1234, 0x31234, whose low byte and low word differ from its upper
	   parts. */
	x = x * 256 * 256 + 0x1234;
	c = x;
	check(0x34, c);
	s = x;
	check(0x1234, s);
	gc = x;
	gs = x;
	check(0x34, gc);
	check(0x1234, gs);
	/* 300 does not fit a char; its low byte is 300 - 256, 44. */
	c = 300;
	check(44, c);
	s = -1;
	c = s;
	check(-1, c);
	/* the byte of an address */
	c = &x;
	check(1, (c & 1) == ((long) &x & 1));
	x = (c = 'z') + 1;
	check(123, x);
	return 0;
}

compound()
{
	long a;
	short s;
	char c;

	a = 100;
	check(110, a += 10);
	check(105, a -= 5);
	check(525, a *= 5);
	check(52, a /= 10);
	check(2, a %= 5);
	check(16, a <<= 3);
	check(4, a >>= 2);
	check(6, a |= 2);
	check(2, a &= 3);
	check(2, a);
	a = -100;
	a /= 7;
	check(-14, a);
	a = -100;
	a %= 7;
	/* Division truncates toward zero: -100 / 7 is -14, so the remainder is -100 + 98, -2. */
	check(-2, a);
	a = 1;
	a <<= 12;
	check(4096, a);
	a >>= 10;
	check(4, a);
	a = 300;
	a *= a;
	check(big(9, 0), a);

	s = 1000;
	check(1010, s += 10);
	check(30300, s *= 30);
	check(6060, s /= 5);
	check(5, s %= 7);
	s = 3;
	check(384, s <<= 7);
	check(24, s >>= 4);
	check(25, s |= 1);
	check(9, s &= 15);
	s = 32767;
	s += 1;
	/* Adding 1 to 32767 wraps the short to its smallest value. */
	check(-32767 - 1, s);

	c = 100;
	check(127, c += 27);
	c += 1;
	check(-128, c);
	c = 10;
	check(-20, c *= -2);
	check(-6, c /= 3);
	check(-2, c %= 4);
	c = 3;
	check(96, c <<= 5);
	/* 96 << 1 is 192, whose byte reads back as signed, -64; the right shift then keeps the sign,
	   giving -8. */
	check(-64, c <<= 1);
	check(-8, c >>= 3);
	check(-6, c |= 2);
	/* -6 is the byte 0xfa, and 0xfa & 15 is 10. */
	check(10, c &= 15);
	c = 1;
	c <<= 9;
	check(0, c);
	return 0;
}

elements(p, q)
struct rec *p;
long *q;
{
	long i;

	for (i = 0; i < 5; i++)
		q[i] = i * 10;
	q[2] += 5;
	q[3] -= 1;
	q[4] *= 3;
	q[1] |= 7;
	check(0, q[0]);
	check(15, q[1]);
	check(25, q[2]);
	check(29, q[3]);
	check(120, q[4]);
	i = 4;
	q[i] /= 7;
	check(17, q[i]);
	q[i - 1] %= 10;
	check(9, q[3]);
	q[i] <<= 2;
	/* q is garr, passed from main, so shifting q[4], 17, by 2 shows up as 68 in garr[4]. */
	check(68, garr[4]);

	p->tag = 'a';
	p->count = 10;
	p->total = 1000;
	p->next = &r2;
	p->tag += 1;
	/* count becomes 10 * 10, 100, before total subtracts it: 1000 - 100 is 900. */
	p->count *= p->count;
	p->total -= p->count;
	p->next->count = 3;
	p->next->count <<= 2;
	check('b', r1.tag);
	check(100, r1.count);
	check(900, r1.total);
	check(12, r2.count);
	r2.total = 0;
	p->next->total += p->total;
	check(900, r2.total);
	return 0;
}

steps()
{
	long a, *p;
	char c, *cp;
	short s;

	a = 5;
	check(5, a++);
	check(6, a);
	check(6, a--);
	check(4, --a);
	check(5, ++a);
	a++;
	++a;
	check(7, a);
	c = 127;
	check(127, c++);
	check(-128, c);
	c--;
	check(127, c);
	s = -32767 - 1;
	check(-32767 - 1, s--);
	check(32767, s);

	p = garr;
	garr[0] = 11;
	garr[1] = 22;
	garr[2] = 33;
	check(11, *p++);
	check(22, *p);
	check(33, *++p);
	check(22, *--p);
	p++;
	check(33, *p--);
	check(22, *p);
	/* Stepping a long pointer by one moves four bytes. */
	check(4, (long) (p + 1) - (long) p);

	cp = cbuf;
	*cp++ = 'o';
	*cp++ = 'k';
	*cp = 0;
	check(2, cp - cbuf);
	check('k', cbuf[1]);
	(*--cp)++;
	check('l', cbuf[1]);
	cbuf[0]--;
	check('n', cbuf[0]);
	return 0;
}

params(a, b, c)
char b;
short c;
{
	a += 1;
	b += 1;
	c *= 2;
	return a * 10000 + b * 100 + c;
}

main()
{
	plain();
	compound();
	elements(&r1, garr);
	steps();
	/* params(3, 7, 3) gives 4 * 10000 + 8 * 100 + 6, 40806. */
	check(big(4, 806), params(3, 7, 3));
	/* The char b receives 354, keeps its low byte 98, and adds 1 for 99: 30000 + 9900 + 0. */
	check(big(3, 9900), params(2, 255 + 99, 0));
	printf("%s\n", cbuf);
	return report();
}
