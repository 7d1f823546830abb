/* A program that never ends is stopped at its time limit (forever.timeout):
 * the run ends with status 124 and says so, and what the program printed
 * before stays printed. */
main()
{
	printf("before the loop\n");
	for (;;)
		;
}
