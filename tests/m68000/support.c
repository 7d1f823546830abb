/* The support routines of the execution tests for the bare 68000, in the
 * language kc68 compiles: the same check and report as support/support.c
 * gives the programs run under qemu-m68k, with the same output.
 *
 *   check(expected, actual)  counts one check; a mismatch prints a FAIL line
 *                            with the check's ordinal and both values
 *   report()                 prints the totals; returns 1 after a failure,
 *                            else 0, so that main can end with return report();
 */
int checks_run;
int checks_failed;

check(expected, actual)
{
	++checks_run;
	if (expected == actual)
		return 1;
	++checks_failed;
	printf("FAIL check %d: expected %d, got %d\n", checks_run, expected, actual);
	return 0;
}

report()
{
	printf("report: %d checks, %d failed\n", checks_run, checks_failed);
	return checks_failed != 0;
}
