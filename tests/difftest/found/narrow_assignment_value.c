/* The value of an assignment or compound assignment to a 4-byte object, stored
 * into a narrower object, is the low-order part of that value (kc68 read the
 * high-order word or byte of the 4-byte object in memory). */
struct st { int m0; int m1; } g;
short a[4] = {0, 29989};
int i;
main()
{
	short s;
	char c;
	a[2] = g.m0 -= a[1];
	i = 255;
	s = i = i;
	c = i -= 14;
	printf("%d %d %d %d\n", a[2], g.m0, s, c);
	return 0;
}
