/* Every statement kind: expression statements, blocks, if and else, while, do,
 * for with each of its parts missing, break and continue in each loop and in
 * a switch inside a loop, switch with and without default and with clauses
 * that fall through, goto forwards and backwards, return in the middle of a
 * function and at its end, static locals and string literals. */
char *names[3] = { "zero", "one", "two" };

counter()
{
	static long calls;
	static long start = 100;

	calls++;
	start = start + 10;
	return start + calls;
}

sign(x)
{
	if (x < 0)
		return -1;
	else if (x > 0)
		return 1;
	return 0;
}

loops()
{
	long i, j, sum;

	sum = 0;
	i = 0;
	while (i < 10) {
		sum += i;
		i++;
	}
	check(45, sum);
	i = 0;
	while (++i < 100)
		;
	check(100, i);
	sum = 0;
	i = 10;
	do {
		sum += i;
		i -= 3;
	} while (i > 0);
	check(22, sum);
	i = 0;
	do
		i++;
	while (0);
	check(1, i);
	sum = 0;
	for (i = 0; i < 5; i++)
		for (j = 0; j < i; j++)
			sum += 10;
	check(100, sum);
	i = 0;
	for (;;) {
		if (++i == 7)
			break;
	}
	check(7, i);
	i = 0;
	for (; i < 3;)
		i++;
	check(3, i);
	sum = 0;
	for (i = 0; i < 4; i++)
		;
	check(4, i);
	return 0;
}

jumps()
{
	long i, sum, n;

	/* continue in a for loop goes to its step */
	sum = 0;
	for (i = 0; i < 10; i++) {
		if (i % 2)
			continue;
		sum += i;
	}
	check(20, sum);
	/* continue in a while loop goes to its condition */
	sum = 0;
	i = 0;
	while (i < 10) {
		i++;
		if (i < 8)
			continue;
		sum += i;
	}
	check(27, sum);
	/* continue in a do loop goes to its condition, break leaves it */
	sum = 0;
	i = 0;
	do {
		i++;
		if (i == 3)
			continue;
		if (i == 6)
			break;
		sum += i;
	} while (i < 100);
	check(12, sum);
	check(6, i);
	do
		break;
	while (1);
	/* break leaves only the innermost loop; an if never captures it */
	n = 0;
	for (i = 0; i < 3; i++) {
		while (1) {
			n++;
			if (n > 0) {
				n += 10;
				break;
			}
		}
		n += 100;
	}
	check(333, n);
	/* break in a switch leaves the switch, continue goes to the loop */
	sum = 0;
	for (i = 0; i < 6; i++) {
		switch (i) {
		case 1:
			continue;
		case 2:
			sum += 1000;
			break;
		default:
			sum += 1;
		}
		sum += 10;
	}
	check(1054, sum);
	return 0;
}

gotos(n)
{
	long k;

	k = 0;
again:
	k += n;
	if (k < 20)
		goto again;
	if (k > 25)
		goto big;
	return k;
big:
	return -k;
}

select(n)
{
	long r;

	r = 0;
	switch (n) {
	case 1:
		r += 1;
	case 2:
		r += 2;
		break;
	case 3:
	case 4:
		r = 34;
		break;
	case 'x':
		r = 120;
		break;
	default:
		r = -1;
		break;
	case 5:
		r = 5;
	}
	return r;
}

nodefault(n)
{
	long r;

	r = 7;
	switch (n * 2) {
	case 2:
		r = 1;
		break;
	case 4:
		r = 2;
	case 6:
	case 8:
	}
	return r;
}

main()
{
	long x;

	loops();
	jumps();
	check(20, gotos(5));
	check(21, gotos(7));
	check(-26, gotos(13));
	check(20, gotos(20));
	check(-30, gotos(30));
	check(-1, sign(-5));
	check(1, sign(5));
	check(0, sign(0));
	check(3, select(1));
	check(2, select(2));
	check(34, select(3));
	check(34, select(4));
	check(5, select(5));
	check(120, select('x'));
	check(-1, select(6));
	check(-1, select(0));
	check(1, nodefault(1));
	check(2, nodefault(2));
	check(7, nodefault(3));
	check(7, nodefault(5));
	check(111, counter());
	check(122, counter());
	check(133, counter());
	x = 2;
	{
		x = x + 1;
		{
			x = x * 2;
		}
	}
	check(6, x);
	printf("%s %s %s\n", names[2], names[0], "end");
	printf("%c%c\n", "ab"[1], *names[1]);
	return report();
}
