/* Register variables: values that only stay right if the choice of registers,
 * their save after the link and their restore before the return are right.
 * Parameters, locals, constants, function addresses and array addresses live
 * in %d3-%d7 and %a2-%a5 across calls to functions that use the same registers
 * for their own variables, across nested calls and through recursion. Variables
 * whose memory is also reached another way (through a pointer, with another
 * width) and narrow variables that are stored to stay in memory. */
long out[8];

/* Uses all nine registers for its own values and changes every one of them. */
churn(a, b, c, d)
long *a, *b, *c, *d;
{
	long i, j, k, m, n;

	i = 1;
	j = 2;
	k = 3;
	m = 4;
	n = 5;
	*a = *b + *c + *d;
	*b = *a + *c + *d;
	*c = *a + *b + *d;
	*d = *a + *b + *c;
	i = i + j + k + m + n;
	j = i + j + k + m + n;
	k = i + j + k + m + n;
	m = i + j + k + m + n;
	n = i + j + k + m + n;
	return i + j + k + m + n;
}

/* Holds five longs and two pointers in registers across two calls of churn. */
keeper(x, y)
long *x, *y;
{
	long p, q, r, s, t;
	long w[4];

	p = x[0];
	q = x[1];
	r = y[0];
	s = y[1];
	t = p + q + r + s;
	w[0] = 0;
	w[1] = 0;
	w[2] = 0;
	w[3] = 0;
	check(423, churn(w, w + 1, w + 2, w + 3));
	check(11, p + q);
	check(30, r + s);
	check(41, t);
	check(5, x[0] + x[1] - 6);
	check(29, y[0] + y[1] - 1);
	p = p + churn(w, w + 1, w + 2, w + 3);
	check(428, p);
	check(6, q);
	check(10, r);
	check(20, s);
	check(41, t);
	return p + q + r + s + t;
}

/* Recursion: n and the partial results live in data registers of every
 * activation; the array walks down with a pointer in an address register. */
total(v, n)
long *v;
{
	long head, rest;

	if (n == 0)
		return 0;
	head = *v;
	rest = total(v + 1, n - 1);
	check(head, *v);
	return head + rest + n - n;
}

depth(n, a, b)
{
	long here;

	here = a * 10 + b;
	if (n > 0)
		here = here + depth(n - 1, b, here % 7);
	return here + n - n;
}

twice(x)
{
	return x + x;
}

/* Called three times: the function's address lives in %a2 and every call goes
 * through it; the constant 1000 lives in a data register. */
thrice(x)
{
	return twice(x) + twice(x + 1000) + twice(x - 1000) + (x < 1000);
}

apply3(f, x)
long (*f)();
{
	return (*f)(x) + (*f)(x + 1) + (*f)(x + 2);
}

/* Nested calls whose operands are register variables. */
nested(a, b, c)
{
	return twice(twice(a) + twice(twice(b) + c)) + twice(a + b + c);
}

/* A variable whose address is taken stays in memory, whether the address is
 * taken before or after the variable is first used as a value. */
through(p, v)
long *p;
{
	*p = v;
	return 0;
}

addresses()
{
	long x, y, *p, *q;

	x = 5;
	check(5, x);
	p = &x;
	*p = 9;
	check(9, x);
	through(p, 11);
	check(11, x);
	x = x + 1;
	check(12, *p);

	q = &y;
	y = 3;
	*q = 4;
	check(4, y);
	y = y + y;
	check(8, *q);
	through(q, y + 1);
	check(9, y);
	return x + y;
}

/* A long read as a short through a cast of its address reaches the high-order
 * word of the long: both widths must read the same memory. */
widths()
{
	long x;
	short h;

	x = 1;
	x = x << 16;
	x = x + 5;
	h = *(short *)&x;
	check(1, h);
	check(1, x >> 16);
	check(5, x & 255);
	*(short *)&x = 2;
	check(2, x >> 16);
	check(5, x & 255);
	check(2, *(short *)&x);
	return 0;
}

/* Char and short variables keep their width when they are stored to: a
 * register would keep the bits the width cuts off. A char parameter that is
 * only read may live in a register. */
narrow(k)
char k;
{
	char c;
	short s;
	long n;

	c = 100;
	c = c + 100;
	check(-56, c);
	check(1, c < 0);
	c++;
	check(-55, c);
	s = 30000;
	s = s + s;
	check(-5536, s);
	check(1, s < 0);
	n = c + s;
	check(-5591, n);
	check(-1, k);
	check(1, k < 0);
	return k + k;
}

/* An unsigned comparison of a sum with zero: the flags of the add are not
 * those of a test. */
unsigned_sum(u, v)
unsigned u, v;
{
	long r;

	r = 0;
	if (u + v >= 0)
		r = r + 1;
	if (u + v > 0)
		r = r + 10;
	if (u + v != 0)
		r = r + 100;
	return r;
}

/* A product by a power of two inside an unsigned comparison is not folded, and
 * muls multiplies the low-order words only: the shift that replaces it must not
 * shift in the high-order word that the register still holds from the sum of
 * products before (100000 in %d1). */
scaled(a, big)
unsigned big;
{
	long wide;

	wide = 1000;
	wide = wide * 100 + wide * 100;
	return big < a * 8;
}

sw(v)
{
	long r, k;

	r = 0;
	k = 7;
	switch (v) {
	case 1:
		r = k + v;
		break;
	case 2:
		r = k * v;
		break;
	default:
		r = k - v;
	}
	return r + k - 7;
}

main()
{
	long a[2], b[2];
	long list[6];
	long i;

	a[0] = 5;
	a[1] = 6;
	b[0] = 10;
	b[1] = 20;
	check(428 + 6 + 10 + 20 + 41, keeper(a, b));

	for (i = 0; i < 6; i++)
		list[i] = i * i + 1;
	check(1 + 2 + 5 + 10 + 17 + 26, total(list, 6));
	check(125, depth(0, 12, 5));
	check(136, depth(3, 1, 2));

	check(43, thrice(7));
	check(6 + 8 + 10, apply3(twice, 3));
	check(2 * (2 * 1 + 2 * (2 * 2 + 3)) + 2 * 6, nested(1, 2, 3));

	check(21, addresses());
	widths();
	check(-2, narrow(-1));
	check(111, unsigned_sum(3, 4));
	check(1, unsigned_sum(-1, 1));
	i = 2000;
	check(1, scaled(-3, i * 1000));
	check(0, scaled(3, i * 1000));
	check(8, sw(1));
	check(14, sw(2));
	check(2, sw(5));
	return report();
}
