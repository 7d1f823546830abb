/* A loop whose counter and sum live in data registers and whose two pointer
 * parameters live in address registers: the registers are saved after the
 * link, the parameters loaded, the locals cleared with quick moves, and the
 * registers restored before the unlk. */
copy(p, q, n)
long *p, *q;
{
	long i, s;

	s = 0;
	for (i = 0; i < n; i++) {
		*q = *p;
		s = s + *p;
		p++;
		q++;
	}
	return s;
}
