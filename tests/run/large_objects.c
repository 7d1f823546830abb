/* Objects of more than 32767 bytes: elements and members whose offsets do not
 * fit 16 bits. The offset of a constant index is computed by the compiler, that
 * of a variable index by the program; both must reach the same bytes, so each
 * line prints what was written one way and read the other. Element sizes beyond
 * 16 bits (40004 bytes, and 65536, a power of two) are indexed, stepped and
 * subtracted too, and a function uses the largest frame link can reserve. */

struct w {
	int a, b, c;
	char d[2];
};				/* 14 bytes */

struct page {
	char head[20000];
	char tail[20000];
	long n;
};				/* 40004 bytes */

struct block {
	char x[32767];
	char y[32767];
	short z;
};				/* 65536 bytes */

int a[10000];			/* 40000 bytes */
struct w w[6000];		/* 84000 bytes */
struct page pages[3];
struct block blocks[2];
static short s[20000];		/* addressed by its numbered label */

/* 32768 bytes of automatic variables: b2 starts at -32768(%a6). */
frame_edge(n)
{
	char b1[16384], b2[16384];

	b1[16383] = n;
	b2[0] = n + 1;
	b1[0] = n + 2;
	b2[16383] = n + 3;
	return b2[0] * 100 + b1[16383] + b1[0] * 10000 + b2[16383] * 1000;
}

main()
{
	int i, j;
	int *q;
	struct w *p;
	struct page *pg;
	struct block *bp;

	a[9000] = 6;
	i = 9000;
	printf("a %d %d\n", a[9000], a[i]);
	a[i + 999] = 11;
	printf("a %d %d\n", a[9999], a[i + 999]);
	q = &a[9000];
	q[-8999] = 5;
	printf("q %d %d %d\n", q[-8999], a[1], q - a);
	j = 0;
	for (q = &a[9990]; q < &a[10000]; q++)
		j++;
	printf("loop %d\n", j);

	w[5999].c = 7;
	w[5999].d[1] = 'z';
	i = 5999;
	printf("w %d %d %c %c\n", w[5999].c, w[i].c, w[5999].d[1], w[i].d[1]);
	w[i].a = 8;
	printf("w %d %d\n", w[5999].a, w[i].a);
	printf("w %d %d\n", &w[5999] - &w[0], (char *)&w[5999].c - (char *)w);

	p = w;
	p[5998].b = 9;
	p[5998].c = p[5998].b + 1;
	printf("p %d %d %d\n", p[5998].b, p[5998].c, w[5998].c);

	pages[2].n = 12;
	pages[2].tail[19999] = 'q';
	i = 2;
	j = 19999;
	printf("pages %d %d %c %c\n", pages[2].n, pages[i].n, pages[2].tail[19999],
	       pages[i].tail[j]);
	pg = &pages[i];
	printf("pages %d\n", (char *)pg - (char *)pages);
	pg = pages;
	pg++;
	++pg;
	printf("pg %d %c\n", pg->n, pg->tail[j]);
	pg -= 1;
	pg->n = 13;
	printf("pg %d %d\n", pages[1].n, (char *)pg - (char *)pages);

	blocks[1].z = 14;
	blocks[1].y[32766] = 'y';
	i = 1;
	j = 32766;
	printf("blocks %d %d %c %c\n", blocks[1].z, blocks[i].z, blocks[1].y[32766],
	       blocks[i].y[j]);
	bp = &blocks[i];
	printf("blocks %d %d\n", bp - blocks, bp->z);

	s[19999] = -15;
	i = 19999;
	printf("s %d %d\n", s[19999], s[i]);

	i = 77;
	printf("frame %d %d\n", frame_edge(1), i);
	return 0;
}
