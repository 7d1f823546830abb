/* The 32-bit division and multiplication routines of the run-time (the
 * names GCC calls, and kc68_udiv and kc68_umod for printf), on every path:
 * divisors below 65536, from 65536 up, and of 2^31 or more; signs; and the
 * identity n == q * d + r with r < d over many pseudo-random pairs. */

/* The long made of four bytes, since kc68's constants have 16 bits. */
mk(a, b, c, d)
{
	return (a << 24) + (b << 16) + (c << 8) + d;
}

unsigned_cases()
{
	check(14, __udivsi3(100, 7));
	check(2, __umodsi3(100, 7));
	check(mk(0x19, 0x99, 0x99, 0x99), __udivsi3(-1, 10));
	check(5, __umodsi3(-1, 10));
	check(10000, __udivsi3(mk(7, 0x5b, 0xcd, 0x15), 12345));
	check(6789, __umodsi3(mk(7, 0x5b, 0xcd, 0x15), 12345));
	check(0x1234, __udivsi3(mk(0x12, 0x34, 0x56, 0x78), mk(0, 1, 0, 0)));
	check(0x5678, __umodsi3(mk(0x12, 0x34, 0x56, 0x78), mk(0, 1, 0, 0)));
	check(mk(0, 0, 0xff, 0xff), __udivsi3(-1, mk(0, 1, 0, 1)));
	check(0, __umodsi3(-1, mk(0, 1, 0, 1)));
	check(mk(0, 0, 0xc3, 0xb6), __udivsi3(mk(0xde, 0xad, 0xbe, 0xef), mk(0, 1, 0x23, 0x45)));
	check(mk(0, 1, 0x1c, 0xe1), __umodsi3(mk(0xde, 0xad, 0xbe, 0xef), mk(0, 1, 0x23, 0x45)));
	check(1, __udivsi3(mk(0x80, 0, 0, 0), mk(0x80, 0, 0, 0)));
	check(0, __umodsi3(mk(0x80, 0, 0, 0), mk(0x80, 0, 0, 0)));
	check(1, __udivsi3(-1, mk(0x80, 0, 0, 0)));
	check(mk(0x7f, 0xff, 0xff, 0xff), __umodsi3(-1, mk(0x80, 0, 0, 0)));
	check(0, __udivsi3(mk(0x7f, 0xff, 0xff, 0xff), mk(0x80, 0, 0, 0)));
	check(mk(0x7f, 0xff, 0xff, 0xff), __umodsi3(mk(0x7f, 0xff, 0xff, 0xff), mk(0x80, 0, 0, 0)));
	check(0, __udivsi3(5, -1));
	check(5, __umodsi3(5, -1));
	check(0x1234, kc68_udiv(mk(0x12, 0x34, 0x56, 0x78), mk(0, 1, 0, 0)));
	check(0x5678, kc68_umod(mk(0x12, 0x34, 0x56, 0x78), mk(0, 1, 0, 0)));
	return 0;
}

signed_cases()
{
	check(-3, __divsi3(-7, 2));
	check(-1, __modsi3(-7, 2));
	check(-3, __divsi3(7, -2));
	check(1, __modsi3(7, -2));
	check(3, __divsi3(-7, -2));
	check(-1, __modsi3(-7, -2));
	check(-mk(0x0c, 0xcc, 0xcc, 0xcc), __divsi3(mk(0x80, 0, 0, 1), 10));
	check(-7, __modsi3(mk(0x80, 0, 0, 1), 10));
	check(-2, __divsi3(mk(0xff, 0xfe, 0, 0), mk(0, 1, 0, 0)));
	check(0, __modsi3(mk(0xff, 0xfe, 0, 0), mk(0, 1, 0, 0)));
	return 0;
}

products()
{
	check(mk(0, 2, 0, 1), __mulsi3(mk(0, 1, 0, 1), mk(0, 1, 0, 1)));
	check(-21, __mulsi3(-3, 7));
	check(mk(0xbe, 0x99, 0x1a, 0x08), __mulsi3(mk(7, 0x5b, 0xcd, 0x15), 1000));
	return 0;
}

/* n == q * d + r and r < d for 300 pairs from a linear congruential
 * sequence, the divisors shifted to every size. */
identities()
{
	unsigned x, n, d, q, r;
	int i, wrong;

	x = 1;
	wrong = 0;
	for (i = 0; i < 300; i++) {
		x = __mulsi3(x, mk(0x41, 0xc6, 0x4e, 0x6d)) + 12345;
		n = x;
		x = __mulsi3(x, mk(0x41, 0xc6, 0x4e, 0x6d)) + 12345;
		d = x >> (i % 31);
		if (d == 0)
			d = 1;
		q = __udivsi3(n, d);
		r = __umodsi3(n, d);
		if (__mulsi3(q, d) + r != n || !(r < d))
			wrong++;
	}
	check(0, wrong);
	return 0;
}

main()
{
	unsigned_cases();
	signed_cases();
	products();
	identities();
	return report();
}
