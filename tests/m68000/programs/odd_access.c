/* A long stored at an odd address, which kc68's own code never does, so the
 * store is written in assembly (odd_access.s): the 68000 raises an address
 * error, whose report names the address, and the run ends with status
 * 128 + 3.  What was printed before stays printed. */
main()
{
	printf("before the odd store\n");
	store_long(2049, 42);
	printf("not reached\n");
	return 0;
}
