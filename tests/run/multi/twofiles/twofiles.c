/* Two source files compiled in one kc68 run: the second file's labels (loops,
 * static objects, string literals) continue the numbers of the first, and the
 * two assembly files link into one program that shares globals and calls
 * across them. */
long shared;
static long mine = 5;

main()
{
	long i;
	extern char *greeting();

	for (i = 0; i < 3; i++)
		shared += tally(i);
	check(6, shared);
	check(5, mine);
	check(3, calls());
	printf("%s %s\n", greeting(), "main");
	return report();
}
