/* The value of a compound assignment to a short lands in an address register;
 * a bitwise and or or must not use it as its destination (the 68000 has no
 * and.l #n,%an). */
short s;
main()
{
	int x;
	int y;
	x = (s += 1) & 7;
	y = (s += 1) | 8;
	printf("%d %d %d\n", x, y, s);
	return 0;
}
