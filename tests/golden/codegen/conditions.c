/* Conditional branches: a comparison, not, and, or, a constant condition, a
 * char compared with a long, a constant on the left, an unsigned comparison,
 * and the test of an address. */
long a, b, x, y;
char c;
unsigned u;

conds()
{
	long local;

	if (a < b)
		x = 1;
	if (!x)
		x = 2;
	if (a && b)
		x = 3;
	if (a || b)
		x = 4;
	while (1)
		x = 5;
	if (c == a)
		x = 6;
	if (5 > x)
		x = 7;
	if (u < b)
		x = 8;
	if (&local)
		x = 9;
}
