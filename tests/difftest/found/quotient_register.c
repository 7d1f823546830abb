/* A quotient whose dividend is a condition value must not share a register
 * with the next operand (kc68 computed muls %d1,%d1 and printed 81). */
main()
{
	int a;
	int c;
	a = 40;
	c = 3;
	printf("%d\n", (((a > 15) / (c + 1)) & 255) * (521 & 127));
	return 0;
}
