/* Assignment patterns: a chain, compound assignments to char, short and long
 * objects, postfix steps as statements and as values, a shift-assignment whose
 * value is used, and a byte stored from an address. */
long a, b, l, x, y, *p;
char c;
short s;

assigns()
{
	long local;

	a = b = 0;
	c += 1;
	x++;
	y = x++;
	p++;
	l = (c <<= 2);
	s *= s;
	x %= 7;
	x *= y;
	c = &local;
	s |= 3;
	c = l;
}
