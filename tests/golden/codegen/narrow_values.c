/* Values used narrower than, or in another register class than, they were
 * computed in. shifts: a right shift stored into a char is computed in the
 * size of its operand, also when folding made it from a division by 16.
 * logic: the word that a compound assignment to a short yields is widened in
 * an address register, and & takes it into a data register. narrow: the long
 * that a compound assignment yields, stored into a short, is read at its
 * low-order word. */
long x, y;
char gc;
short gs;

shifts()
{
	gc = (x & 255) >> 4;
	gc = (x & 255) / 16;
}

logic()
{
	y = (gs += 1) & 7;
}

narrow()
{
	gs = x -= y;
}
