/* An instruction the 68000 does not have (illegal.s): the report names the
 * illegal instruction and the run ends with status 128 + 4. */
main()
{
	printf("before the illegal instruction\n");
	illegal();
	printf("not reached\n");
	return 0;
}
