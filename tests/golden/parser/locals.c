/* A function with automatic, static and register locals, a loop, labels and gotos. */
int total;
h(n)
{
	int i, j;
	char c;
	static int calls;
	static char name[] = "h";
	register int r;
	calls++;
	for (i = 0; i < n; i++) {
		if (i == 3) goto skip;
		total += i;
	}
skip:	c = name[0];
	goto missing;
	goto gone;
	return c;
}
