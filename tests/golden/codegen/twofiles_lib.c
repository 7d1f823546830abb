/* The second source of twofiles: its own static object and string literal. */
extern long shared;
static long mine = 100;

tally(n)
{
	mine++;
	return n + 1;
}

calls()
{
	return mine - 100;
}

char *greeting()
{
	while (shared > 100)
		shared--;
	return "lib";
}
