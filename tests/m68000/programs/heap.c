/* The heap of the bare 68000's run-time: freed blocks are used again, free
 * neighbours merge, and a request the heap cannot meet gets 0. */
char *malloc();

char *chunk[64];

reuse()
{
	char *a, *b, *c, *d, *e;

	a = malloc(100);
	b = malloc(100);
	c = malloc(100);
	check(0, (int) a & 3);
	check(0, (int) b & 3);
	/* A block of 100 bytes takes 108 with its header. */
	check(108, b - a);
	check(108, c - b);
	free(b);
	d = malloc(100);
	check(1, d == b);
	/* a and d merge when both are free, and a request too large for either
	 * fits the two together. */
	free(a);
	free(d);
	e = malloc(200);
	check(1, e == a);
	free(c);
	free(e);
	check(1, malloc(300) == a);
	return 0;
}

/* The heap is filled with blocks of 64 KB, which are freed in an order that
 * joins them from both sides; then one block as large as all of them fits. */
exhaustion()
{
	int big, size, count, i;

	big = 1024;
	big = big * 2048;
	check(0, malloc(big));
	size = 256;
	size = size * 256;
	for (count = 0; count < 64; count++) {
		chunk[count] = malloc(size);
		if (chunk[count] == 0)
			break;
	}
	check(1, count > 10 && count < 64);
	for (i = 1; i < count; i += 2)
		free(chunk[i]);
	for (i = 0; i < count; i += 2)
		free(chunk[i]);
	check(1, malloc(count << 16) != 0);
	return 0;
}

main()
{
	reuse();
	exhaustion();
	return report();
}
