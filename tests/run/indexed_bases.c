/* An address formed from a base that already sits in an address temporary (a
 * local array's frame address, a call's result) and an index read through a
 * pointer, which takes the next address temporary: the base is added to where
 * it is, not copied onto the index's register. */
char text[8] = "abcdefg";
long *q;

char *base()
{
	return text;
}

main()
{
	char buf[8];
	long k;

	for (k = 0; k < 8; k++)
		buf[k] = k + 10;
	q = &k;
	k = 3;
	check(13, *(buf + *q));
	check('d', *(base() + *q));
	k = 6;
	check(16, *(buf + *q));
	check('g', *(base() + *q));
	return report();
}
