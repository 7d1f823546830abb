/* Temporaries of both classes spilled onto the one machine stack and brought
 * back in an order other than the reverse of their pushes: a data temporary
 * taken before an address temporary, both pushed around a call or by deeper
 * temporaries, and the address needed first. Each expression is written so
 * that the value in the data register (x, y) is taken first, then a pointer in
 * an address register, then enough further temporaries to push both. */
long arr[8];
long *p, *q, *r;
long a, b, c, d, x, y, cnd;

seven()
{
	return 7;
}

main()
{
	long k, hits;

	arr[1] = 2;
	arr[2] = 3;
	arr[3] = 40;
	p = q = r = arr;
	a = 1;
	b = 2;
	c = -3;
	d = 1;
	x = 40;
	y = 1;
	cnd = 1;

	/* no call: the pointer p in %a0 is pushed by a third address temporary,
	 * then x in %d0 by a fourth data temporary */
	hits = 0;
	if (x == *(p + *(q + *(r + (a + (b + (c + d)))))))
		hits++;
	check(1, hits);
	check(1, x == *(p + *(q + *(r + (a + (b + (c + d)))))));
	/* the same inside a choice: y, pushed inside it but live before it, lies
	 * below p on every path */
	check(41, y + (cnd ? *(p + *(q + *(r + (a + (b + (c + d)))))) : 0));
	cnd = 0;
	check(1, y + (cnd ? *(p + *(q + *(r + (a + (b + (c + d)))))) : 0));
	/* around a call: the element's address and x are pushed together */
	k = 1;
	check(1, x >= (*(p + k) += seven()));
	check(9, arr[1]);
	check(0, 30 >= (arr[k + 2] |= seven()) + y);
	check(47, arr[3]);
	return report();
}
