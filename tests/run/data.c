/* Data access: arrays of char, short and long, two-dimensional arrays,
 * structures and unions reached by name, through pointers and in arrays,
 * pointer arithmetic and comparison, string literals, initialized globals and
 * static objects. */
long table[6] = { 1, 1, 2, 3, 5, 8 };
short shorts[4] = { 1, 300, 30000, 32767 };
/* Five letters and the terminating zero fill all six bytes. */
char text[6] = "hello";
char *message = "world";
long grid[3][4];

struct point {
	short x;
	short y;
};

struct shape {
	char kind;
	struct point corner[2];
	long area;
	struct shape *link;
};

union word {
	long l;
	short s[2];
	char c[4];
};

struct shape shapes[3];
static long hidden = 42;

big(hi, lo)
{
	return hi * 10000 + lo;
}

length(s)
char *s;
{
	char *p;

	p = s;
	while (*p)
		p++;
	/* The pointer difference counts the bytes before the zero, which excludes it. */
	return p - s;
}

copy(to, from)
char *to, *from;
{
	/* The loop copies the terminating zero too, then stops because the assignment's value is 0. */
	while (*to++ = *from++)
		;
	return 0;
}

sum(p, n)
long *p;
{
	long total;

	total = 0;
	/* Runs n times; a zero or negative n leaves total 0. */
	while (n-- > 0)
		total += *p++;
	return total;
}

arrays()
{
	long i, j, local[5];
	char buf[12];
	short *sp;

	check(20, sum(table, 6));
	check(8, table[5]);
	check(1, shorts[0]);
	check(300, shorts[1]);
	check(30000, shorts[2]);
	check(32767, shorts[3]);
	sp = shorts;
	check(300, sp[1]);
	check(32767, *(sp + 3));
	for (i = 0; i < 5; i++)
		local[i] = i * i;
	check(16, local[4]);
	check(30, sum(local, 5));
	for (i = 0; i < 3; i++)
		for (j = 0; j < 4; j++)
			grid[i][j] = i * 10 + j;
	check(23, grid[2][3]);
	check(10, grid[1][0]);
	check(12, *(grid[1] + 2));
	check(5, length(text));
	check(5, length(message));
	check('w', message[0]);
	check('o', text[4]);
	copy(buf, "kc68 ok");
	check(7, length(buf));
	check('6', buf[2]);
	i = 3;
	check('8', buf[i]);
	check('k', *buf);
	check(42, hidden);
	return 0;
}

structures()
{
	struct shape *s;
	struct point *pt;
	union word w;
	long i;

	for (i = 0; i < 3; i++) {
		s = &shapes[i];
		s->kind = 'a' + i;
		s->corner[0].x = i;
		s->corner[0].y = -i;
		s->corner[1].x = 10 * i;
		s->corner[1].y = 20 * i;
		/* The area is (10i - i) * (20i + i), so 9 * 21 for i 1 and 18 * 42 for i 2. */
		s->area = (s->corner[1].x - s->corner[0].x) * (s->corner[1].y - s->corner[0].y);
		/* Only the last shape has no successor, so walking link from shapes[0] ends at 0 after two
		   steps. */
		s->link = i < 2 ? &shapes[i + 1] : 0;
	}
	check('c', shapes[2].kind);
	check(2, shapes[2].corner[0].x);
	check(-2, shapes[2].corner[0].y);
	check(18 * 42, shapes[2].area);
	check(9 * 21, shapes[1].area);
	check(0, shapes[0].area);
	s = shapes;
	check('b', s->link->kind);
	check(20, s->link->link->corner[1].x);
	check(0, (long) s->link->link->link);
	pt = &shapes[1].corner[1];
	check(20, pt->y);
	/* pt now lies past corner[], on area, 189, whose high-order word reads as x, 0. */
	pt++;
	check(20, pt[-1].y);
	check(0, pt->x);
	/* kind, one pad byte, two points of 4 bytes, 4 bytes of area and 4 of link. */
	check(18, sizeof(struct shape));
	check(4, sizeof(struct point));
	w.l = 0x1234;
	/* w.l becomes 0x12345678; on the big-endian 68000 its first word and byte are the high-order
	   ones. */
	w.l = (w.l << 16) + 0x5678;
	check(0x1234, w.s[0]);
	check(0x5678, w.s[1]);
	check(0x12, w.c[0]);
	check(0x78, w.c[3]);
	w.c[0] = 0;
	w.s[1] = 1;
	/* Clearing the top byte and setting the low word gives 0x340001, 3407873, that is big(340,
	   7873). */
	check(big(340, 7873), w.l);
	return 0;
}

pointers()
{
	long a[4], *p, *q;

	a[0] = 10;
	a[1] = 20;
	a[2] = 30;
	a[3] = 40;
	p = a;
	q = &a[3];
	check(1, p < q);
	check(0, p > q);
	check(1, q >= p);
	check(1, p == &a[0]);
	check(1, p != q);
	check(40, *q);
	check(30, *(q - 1));
	/* Three longs of four bytes lie between p and q. */
	check(12, (long) q - (long) p);
	p += 2;
	check(30, *p);
	p -= 1;
	check(20, *p);
	check(50, p[0] + p[1]);
	*p = 25;
	check(25, a[1]);
	check(1, !0 == (p != 0));
	return 0;
}

main()
{
	arrays();
	structures();
	pointers();
	printf("%s %s%c\n", text, message, '!');
	return report();
}
