/* Calls and deep expressions: many arguments of mixed widths, calls nested in
 * arguments and inside larger expressions, recursion and mutual recursion,
 * calls through pointers to functions held in variables, arrays and
 * parameters, and expressions deep enough that data and address temporaries
 * are pushed onto the stack and popped back. */
long row0[3], row1[3], row2[3];
long *rows[3];
long **planes[2];
/* cube points at planes, whose entries point into rows; addresses() links the chain before any
   indexing. */
long ***cube;

big(hi, lo)
{
	return hi * 10000 + lo;
}

/* b takes the low byte of its argument and d the low word; the weights run from 1 to 10. */
weigh(a, b, c, d, e, f, g, h, i, j)
char b;
short d;
{
	return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}

add(a, b)
{
	return a + b;
}

mul(a, b)
{
	return a * b;
}

neg(a)
{
	return -a;
}

fib(n)
{
	if (n < 2)
		return n;
	return fib(n - 1) + fib(n - 2);
}

ack(m, n)
{
	if (m == 0)
		return n + 1;
	if (n == 0)
		return ack(m - 1, 1);
	return ack(m - 1, ack(m, n - 1));
}

odd(n)
{
	return n == 0 ? 0 : even(n - 1);
}

even(n)
{
	return n == 0 ? 1 : odd(n - 1);
}

apply(f, a, b)
int (*f)();
{
	return (*f)(a, b);
}

/* Applies ops[0] to ops[n - 1] in turn, each taking the running value and its position counted
   from 1. */
fold(ops, n, start)
int (**ops)();
{
	long i, acc;

	acc = start;
	for (i = 0; i < n; i++)
		acc = (*ops[i])(acc, i + 1);
	return acc;
}

calls()
{
	int (*fp)();
	int (*table[3])();

	check(55, weigh(1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
	check(385, weigh(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
	/* b gets 300, low byte 44, and d gets 65541, low word 5, so the sum is 2 + 88 + 20, 110. */
	check(2 + 2 * 44 + 4 * 5, weigh(2, 300, 0, big(6, 5541), 0, 0, 0, 0, 0, 0));
	check(10, add(add(1, 2), add(3, 4)));
	check(21, mul(add(1, 2), add(3, 4)));
	check(-21, neg(mul(add(1, 2), neg(neg(add(3, 4))))));
	check(25, add(1, 2) * add(3, 4) + add(2, 2));
	check(3, add(1, 2) - mul(add(1, 1), 0));
	check(610, fib(15));
	check(9, ack(2, 3));
	check(61, ack(3, 3));
	check(1, even(10));
	check(0, odd(10));
	check(1, odd(7));
	fp = &add;
	check(9, (*fp)(4, 5));
	fp = &mul;
	check(20, (*fp)(4, 5));
	check(12, apply(mul, 3, 4));
	check(7, apply(add, 3, 4));
	table[0] = &add;
	table[1] = &mul;
	table[2] = &add;
	/* ((10 + 1) * 2) + 3 */
	check(25, fold(table, 3, 10));
	/* 36 * 1000 + 288 is 36288, above what a short holds. */
	check(big(3, 6288), mul(mul(6, 6), 1000) + mul(6, 48));
	return 0;
}

deep()
{
	long a, b, c, d, e, f, g, x;

	a = 1;
	b = 2;
	c = 3;
	d = 4;
	e = 5;
	f = 6;
	g = 7;
	x = a + (b + (c + (d + (e + (f + g)))));
	check(28, x);
	x = a - (b - (c - (d - (e - (f - g)))));
	check(4, x);
	/* Inside out: f + g is 13, e * 13 is 65, d + 65 is 69, c * 69 is 207, then 209 twice. */
	x = a * (b + (c * (d + (e * (f + g)))));
	check(209, x);
	x = (a + b) * (c + d) + (e + f) * (g + a) + ((a + b) * (c + d) + (e - f) * (g - a));
	check(21 + 88 + 21 - 6, x);
	x = a + (b + (add(c, d) + (e + (f + add(g, a + (b + (c + d)))))));
	check(38, x);
	x = (a < b) + ((c < d) + ((e > f) + ((g == 7) + (a != a))));
	check(3, x);
	x = (a ? b : c) + ((d ? e : f) + ((g ? a : b) + ((a > b ? c : d) + e)));
	check(17, x);
	return 0;
}

addresses()
{
	long i, j, k;

	rows[0] = row0;
	rows[1] = row1;
	rows[2] = row2;
	planes[0] = rows;
	/* planes[1] starts one row on, so cube[1][j] is rows[j + 1]: cube[1][1][2] is row2[2], 22. */
	planes[1] = rows + 1;
	cube = planes;
	for (i = 0; i < 3; i++) {
		row0[i] = i;
		row1[i] = 10 + i;
		row2[i] = 20 + i;
	}
	i = 2;
	j = 1;
	k = 1;
	check(22, cube[k][j][i]);
	check(12, cube[k][0][i]);
	check(21, cube[0][2][1]);
	check(1 + 12 + 22, cube[0][0][k] + (cube[1][0][i] + cube[1][j][i]));
	/* cube[0][1][1] is row1[1], 11, and cube[1][1][0] is row2[0], 20; their 31 lands in row2[2]. */
	cube[k][j][i] = cube[0][1][1] + cube[1][1][0];
	check(31, row2[2]);
	check(31, planes[k][j][i]);
	return 0;
}

/* Conditional code inside an expression while temporaries are live: every
 * path must leave the machine stack alike. */
joins(c)
{
	long x, y;

	x = 100;
	y = 7;
	check(101 - c, x + (c ? add(0, 0) : 1));
	check(100 + c, x + (c && add(1, 0)));
	check(101, x + (c || add(0, 0) == y - 7));
	/* With c 1 the inner choice is 0, giving 100; with c 0 add(7, 0) gives 107. */
	check(107 - c * 7, x + (c ? (y ? 0 : add(1, 1)) : add(y, 0)));
	/* c 1 compares 7 < 5, giving 0; c 0 compares 7 < 8, giving 3. */
	check(100 + 3 * (c == 0), x + (y < (c ? 5 : add(y, 1)) ? 3 : 0));
	check(8, add(x - 100, c ? mul(4, 2) : 8) + (c ? 0 : x - x));
	return 0;
}

main()
{
	calls();
	deep();
	/* Both values of c run, so that each arm of every conditional is taken. */
	joins(0);
	joins(1);
	addresses();
	return report();
}
