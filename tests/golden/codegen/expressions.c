/* Expression patterns: loads, widening, arithmetic, division, condition values,
 * calls, and the pushes of the temporaries. */
long i, a, b, x, d, e;
char c;
short s;
long (*fp)();

exprs()
{
	i = i + 1;
	i = c + 1;
	x = 100 / s;
	x = a < b;
	f(a, b);
	g();
	(*fp)(a);
	x = a + (b + (i + (d + e)));
	x = x << 12;
	x = s * a;
}
