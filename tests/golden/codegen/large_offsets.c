/* Offsets beyond 16 bits. A constant offset into an object of more than 32767
 * bytes is added in 32 bits: to a global's name as an absolute address, or to
 * the base in an address register with add.l; an offset that fits keeps its
 * 16-bit displacement. An element of more than 32767 bytes is indexed with two
 * word products and stepped by its whole size. */
struct w { int a, b, c; char d[2]; } w[6000];
struct page { char head[20000]; char tail[20000]; long n; } pages[3];
int a[10000];

f(p, i)
struct w *p;
{
	a[9000] = 6;
	a[8000] = 5;
	w[5999].c = 7;
	p[5999].c = 8;
	return pages[i].n;
}

struct w *g()
{
	return &w[5999];
}

h(q)
struct page *q;
{
	q++;
	return q->n;
}
