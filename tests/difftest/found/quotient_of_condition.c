/* A quotient whose dividend is a condition value is copied into a new
 * temporary; the divisor's temporary must be given back before that copy, or
 * the next temporary takes the quotient's register (kc68 added b + c twice). */
main()
{
	int a;
	int b;
	int c;
	a = 8;
	b = 100;
	c = 28;
	printf("%d\n", (a || b) / (b - 99) + (b + c));
	return 0;
}
