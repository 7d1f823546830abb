/* printf's conversions, flags and field widths as the examples use them:
 * the output is the same from the m68k C library under qemu-m68k and from
 * the run-time of the bare 68000. */
main()
{
	int n, m;

	n = 12345;
	n = n * 10000 + 6789;
	m = 1;
	m = m << 31;
	printf("[%d] [%d] [%d] [%d]\n", 0, -7, n, m);
	printf("[%u] [%u] [%u]\n", 7, -1, m);
	printf("[%x] [%x] [%x] [%o] [%o]\n", 255, n, -1, 8, -1);
	printf("[%5d] [%-5d] [%05d] [%05d] [%3d]\n", 42, 42, 42, -42, n);
	printf("[%08x] [%-3x|] [%4o]\n", 4660, 10, 8);
	printf("[%c%c] [%3c] [%-3c]\n", 'o', 'k', 'x', 'y');
	printf("[%s] [%6s] [%-6s] [%2s] [%s]\n", "abc", "abc", "abc", "abcde", "");
	printf("[%%] [%ld] [100%%]\n", 7);
	printf("no conversion\n");
	puts("puts adds the newline");
	putchar('!');
	putchar('\n');
	return 0;
}
