/* Structures and unions whose members end at an odd offset: with a member that
 * needs an even address the size is rounded up to even, so arrays of them and
 * pointers stepped over them keep every word and long at an even address (an
 * odd one is an address error on a 68000). Structures of characters alone keep
 * their odd size; their elements may lie anywhere. */
struct rec {
	long v;
	char tag;
} table[3] = { { 100, 'x' }, { 200, 'y' } };

struct sc {
	short s;
	char c;
};

struct chars {
	char a, b, c;
} letters[3];

union part {
	char c[3];
	short s;
};

struct outer {
	char k;
	struct chars in;
};

/* The byte after an element: zero padding in initialized data. */
struct rec filled[2] = { { 1, 2 }, { 3, 4 } };

records()
{
	long i;

	for (i = 0; i < 3; i++) {
		table[i].v = 1000 * i + 7;
		table[i].tag = 'a' + i;
	}
	check(1007, table[1].v);
	check(2007, table[2].v);
	check('b', table[1].tag);
	check('c', table[2].tag);
	check(6, sizeof(struct rec));
	check(6, (char *) &table[1] - (char *) &table[0]);
	check(0, ((char *) &table[1].v - (char *) 0) & 1);
	check(3, filled[1].v);
	check(4, filled[1].tag);
	check(0, *((char *) &filled[0] + 5));
	return 0;
}

shorts()
{
	struct sc local[4], *p;
	long i, total;

	p = local;
	for (i = 0; i < 4; i++) {
		p->s = 300 * i;
		p->c = i;
		p++;
	}
	total = 0;
	while (p > local) {
		p--;
		total += p->s + p->c;
	}
	check(1806, total);
	check(4, sizeof(struct sc));
	check(16, (char *) &local[4] - (char *) local);
	return 0;
}

characters()
{
	struct chars *q;
	union part u[2];
	struct outer o[2];

	check(3, sizeof(struct chars));
	check(3, (char *) &letters[1] - (char *) letters);
	q = letters;
	q++;
	q->c = 'z';
	check('z', letters[1].c);
	check(4, sizeof(union part));
	u[1].s = 0x1234;
	check(0x12, u[1].c[0]);
	check(6, sizeof(struct outer));
	o[1].in.c = 'w';
	o[1].k = 'v';
	check('w', o[1].in.c);
	check('v', o[1].k);
	return 0;
}

main()
{
	records();
	shorts();
	characters();
	return report();
}
