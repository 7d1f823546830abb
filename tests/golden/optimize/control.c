/* A function with several returns, whose first test is taken from the load of
 * its parameter; a switch on a register variable; and a function that calls
 * another three times through an address register. */
sign(x)
{
	if (x < 0)
		return -1;
	if (x == 0)
		return 0;
	return 1;
}

classify(c)
{
	switch (c) {
	case 1:
		return 10;
	case 2:
	case 3:
		c = c + 20;
		break;
	default:
		c = 0;
	}
	return c;
}

three(a, b, c)
{
	return sign(a) + sign(b) + sign(c);
}
