/* The string, memory and allocation functions that the run-time of the bare
 * 68000 provides: what C gives them to do, checked the same way against the
 * m68k C library under qemu-m68k. */
char *strcpy(), *memcpy(), *memset(), *malloc();

strings()
{
	char a[16], b[16];

	check(0, strlen(""));
	check(5, strlen("kc68!"));
	check(1, strcpy(a, "hello") == a);
	check(5, strlen(a));
	check('o', a[4]);
	check(0, a[5]);
	check(0, strcmp(a, "hello"));
	check(1, strcmp(a, "help") < 0);
	check(1, strcmp("help", a) > 0);
	check(1, strcmp(a, "hell") > 0);
	check(1, strcmp("", a) < 0);
	/* Bytes above 127 compare as unsigned. */
	b[0] = 200;
	b[1] = 0;
	check(1, strcmp(b, "a") > 0);
	check(1, strcmp("a", b) < 0);
	return 0;
}

memory()
{
	char a[16];
	int i;

	check(1, memset(a, 'x', 16) == a);
	check(1, memset(a + 2, 0, 3) == a + 2);
	check('x', a[1]);
	check(0, a[2]);
	check(0, a[4]);
	check('x', a[5]);
	check(1, memcpy(a, "abcdef", 6) == a);
	check('f', a[5]);
	check('x', a[6]);
	/* A count of 0 changes nothing. */
	memcpy(a, "zzz", 0);
	memset(a, 'q', 0);
	check('a', a[0]);
	for (i = 0; i < 16; i++)
		a[i] = i;
	memcpy(a, a + 8, 8);
	check(15, a[7]);
	check(8, a[8]);
	return 0;
}

heap()
{
	char *p, *q, *r;
	int i;

	p = malloc(10);
	q = malloc(100);
	r = malloc(1);
	check(1, p != 0 && q != 0 && r != 0);
	check(0, (int) p & 1);
	check(0, (int) q & 1);
	/* The pieces do not overlap: each keeps what is written to it. */
	for (i = 0; i < 10; i++)
		p[i] = 'p';
	for (i = 0; i < 100; i++)
		q[i] = 'q';
	*r = 'r';
	check('p', p[9]);
	check('q', q[0]);
	check('q', q[99]);
	check('r', *r);
	free(q);
	free(0);
	q = malloc(50);
	check(1, q != 0);
	q[49] = 's';
	check('p', p[9]);
	check('r', *r);
	free(p);
	free(q);
	free(r);
	return 0;
}

main()
{
	strings();
	memory();
	heap();
	return report();
}
