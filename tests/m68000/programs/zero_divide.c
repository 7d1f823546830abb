/* A division by zero: the 68000's divide instruction traps, the report
 * names it, and the run ends with status 128 + 5. */
int zero;

main()
{
	printf("%d\n", 84 / 2);
	printf("%d\n", 84 / zero);
	return 0;
}
