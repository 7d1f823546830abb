/* A right shift whose value is stored into a char is computed in the size of
 * its operand, not in the char's: kc68 shifted a truncated byte and stored -1
 * for (x & 255) >> 4, and the same for a division by 16, which becomes that
 * shift. */
char c1;
char c2;
char c3;
main()
{
	int x;
	int l;
	x = 250;
	l = 4660;
	c1 = (x & 255) >> 4;
	c2 = (x & 255) / 16;
	c3 = l >> 4;
	printf("%d %d %d\n", c1, c2, c3);
	return 0;
}
