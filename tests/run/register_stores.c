/* The values of assignments whose store replaces a register that the value was
 * read through. With s in an address register, s = s->next reads 4(%a2) and
 * stores into %a2: its value is the new s, not what the new s points to. Each
 * function keeps its variables in registers and reads through them every way
 * an address can: as base (plain, with a displacement, with an index in a data
 * or an address register) and as index. The values are used as conditions,
 * stored, passed, compared, followed and thrown away by a comma. Compound
 * assignments and steps, which yield their target or a temporary, are checked
 * on the same addresses. */
struct node {
	long val;
	struct node *next;
};
struct node n1, n2, n3, n4, spare;
long cells[6];
char *links[6];
char *hops[4];
long tab[4];
long out;

/* n1 -> n2 -> n3 -> n4 -> 0, holding 1 to 4 */
build()
{
	n1.val = 1;
	n1.next = &n2;
	n2.val = 2;
	n2.next = &n3;
	n3.val = 3;
	n3.next = &n4;
	n4.val = 4;
	n4.next = 0;
}

/* the byte offsets 0 -> 12 -> 4 -> 16 -> 0 */
fill_cells()
{
	cells[0] = 12;
	cells[1] = 16;
	cells[2] = 99;
	cells[3] = 4;
	cells[4] = 0;
}

long ident(x)
long x;
{
	return x;
}

/* s = s->next through 4(%a2) */
chains()
{
	struct node *s, *t;
	long n, v;

	s = &n1;
	n = 0;
	while (s = s->next)
		n++;
	check(3, n);
	s = &n1;
	t = (s = s->next);
	check(1, t == &n2);
	check(2, t->val);
	out = (long)(s = s->next);
	check(1, out == (long)&n3);
	check(1, ident(s = s->next) == (long)&n4);
	check(4, s->val);
	check(0, ident(s = s->next));
	s = &n1;
	check(2, (s = s->next)->val);
	s = &n2;
	n = 0;
	while ((s = s->next) != 0 && s->val > 2)
		n += s->val;
	check(7, n);
	s = &n1;
	v = (s = s->next, (s = s->next)->val);
	check(3, v);
	/* a store into memory through a register keeps the value it stores */
	s = &n1;
	t = &spare;
	t->next = (s = s->next);
	check(1, spare.next == &n2);
	v = (t->val = s->next->val);
	check(3, v);
	check(3, spare.val);
	return 0;
}

/* p = *p through (%a2): hops[0] -> hops[3] -> hops[1] -> 0 */
long pointers()
{
	char **p;
	long n;

	hops[0] = (char *)&hops[3];
	hops[3] = (char *)&hops[1];
	hops[1] = 0;
	p = hops;
	n = 0;
	while ((p = (char **)*p) != 0)
		n++;
	check(2, n);
	p = hops;
	check(1, (p = (char **)*p) == &hops[3]);
	return n;
}

/* i = *(long *)(cp + i) through 0(%aN,%dM.l), the index replaced, along the
 * offsets of fill_cells. i is used more often as a number than as an address,
 * which keeps it in a data register. */
data_index(cp)
char *cp;
{
	long i, k, x;

	fill_cells();
	i = 0;
	k = 0;
	while ((i = *(long *)(cp + i)) != 0)
		k += i;
	check(32, k);
	check(0, i);
	i = 12;
	x = (i = *(long *)(cp + i));
	check(4, x);
	check(4, i);
	x = (i += *(long *)(cp + i));
	check(20, x);
	check(20, i);
	i = 12;
	x = (i *= *(long *)(cp + i));
	check(48, x);
	check(48, i);
	return 0;
}

/* cp = *(char **)(cp + i) through 0(%aN,%dM.l), the base replaced: i is the
 * offset of a next field, links[1] -> links[3] -> links[5], and also counts
 * the bytes walked, which keeps it in a data register */
data_base(i)
long i;
{
	char *cp;
	long n;

	links[1] = (char *)&links[2];
	links[3] = (char *)&links[4];
	links[5] = 0;
	cp = (char *)links;
	n = 0;
	while ((cp = *(char **)(cp + i)) != 0)
		n = n + i + i;
	check(16, n);
	cp = (char *)links;
	check(1, (cp = *(char **)(cp + i)) == (char *)links + i + i);
	check(1, cp == (char *)links + i + i);
	return 0;
}

/* p = *(char **)(q + (long)p) and q = *(char **)(q + (long)p) through
 * 0(%aN,%aM.l): the index replaced, then the base */
addr_index()
{
	char *q, *p;
	long n;

	fill_cells();
	q = (char *)cells;
	p = 0;
	n = 0;
	while ((p = *(char **)(q + (long)p)) != 0)
		n++;
	check(3, n);
	p = (char *)12;
	check(4, (long)(p = *(char **)(q + (long)p)));
	check(4, (long)p);
	links[1] = (char *)&links[2];
	q = (char *)links;
	p = (char *)4;
	check(1, (q = *(char **)(q + (long)p)) == (char *)&links[2]);
	check(1, q == (char *)&links[2]);
	check(4, (long)p);
	return 0;
}

/* i = tab[i] with i in a data register reads through a scaled copy of i,
 * never through i: 1 -> 3 -> 2 -> 0 */
table()
{
	long i, n;

	tab[0] = 9;
	tab[1] = 3;
	tab[2] = 0;
	tab[3] = 2;
	i = 1;
	n = 0;
	while ((i = tab[i]) != 0)
		n++;
	check(2, n);
	check(0, i);
	i = 3;
	check(2, i = tab[i]);
	check(0, i = tab[i]);
	return 0;
}

/* the steps on a register pointer and through it */
steps()
{
	long *p, *q, x;

	fill_cells();
	p = cells;
	x = (*p)++;
	check(12, x);
	check(14, ++*p);
	check(14, *p++);
	check(16, *p);
	q = p--;
	check(1, q == cells + 1);
	check(1, p == cells);
	check(16, *++p);
	x = --*p;
	check(15, x);
	check(15, cells[1]);
	return 0;
}

main()
{
	build();
	chains();
	pointers();
	data_index((char *)cells);
	data_base(4);
	addr_index();
	table();
	steps();
	return report();
}
