/* Table lookups in the manner of the old utilities: a sorted table of
 * keywords (structures with char and short members) searched by halving
 * between two register pointers, and a hash table of entries chained through
 * their first member.  Assignments' values serve as conditions
 * (if (kp = binsearch(*wp)), while (np = np->next)), as operands
 * ((kp++)->class, (np = np->next)->defn, (kp = binsearch("char"))->name) and
 * as an index (hashtab[h = hash(name)]). */
#define NKEYS 6
#define HASHSIZE 8

struct keyword {
	char *name;
	char class;
	char length;
	short value;
};

struct keyword keytab[NKEYS] = {
	{ "auto", 'c', 4, 100 },
	{ "break", 's', 5, 200 },
	{ "case", 's', 4, 300 },
	{ "char", 't', 4, 400 },
	{ "int", 't', 3, 500 },
	{ "while", 's', 5, 600 }
};

struct nlist {
	struct nlist *next;
	char *name;
	short defn;
	char uses;
	char spare;
};

struct nlist nltab[16];
struct nlist *nlfree;
struct nlist *hashtab[HASHSIZE];

compare(s, t)
register char *s, *t;
{
	for (; *s == *t; s++, t++)
		if (*s == 0)
			return 0;
	return *s - *t;
}

struct keyword *
binsearch(word)
char *word;
{
	register struct keyword *low, *high, *mid;
	int cond;

	low = keytab;
	high = &keytab[NKEYS];
	while (low < high) {
		mid = low + (high - low) / 2;
		if ((cond = compare(word, mid->name)) < 0)
			high = mid;
		else if (cond > 0)
			low = mid + 1;
		else
			return mid;
	}
	return 0;
}

hash(s)
register char *s;
{
	register int h;

	for (h = 0; *s; s++)
		h += *s;
	return h % HASHSIZE;
}

struct nlist *
lookup(s)
char *s;
{
	register struct nlist *np;

	for (np = hashtab[hash(s)]; np; np = np->next)
		if (compare(s, np->name) == 0) {
			np->uses++;
			return np;
		}
	return 0;
}

struct nlist *
install(name, defn)
char *name;
{
	register struct nlist *np;
	int h;

	if ((np = lookup(name)) == 0) {
		np = nlfree++;
		np->name = name;
		np->next = hashtab[h = hash(name)];
		hashtab[h] = np;
	}
	np->defn = defn;
	return np;
}

chainlength(h)
{
	register struct nlist *np;
	int n;

	if ((np = hashtab[h]) == 0)
		return 0;
	for (n = 1; np = np->next; n++)
		;
	return n;
}

main()
{
	register struct keyword *kp;
	register struct nlist *np;
	static char *words[7] = { "case", "goto", "while", "auto", "int", "x", 0 };
	char **wp;
	int h, n, total;

	for (wp = words; *wp; wp++)
		if (kp = binsearch(*wp))
			printf("%s %c %d %d\n", kp->name, kp->class, kp->length, kp->value);
		else
			printf("%s -\n", *wp);
	total = 0;
	for (kp = keytab; kp < &keytab[NKEYS]; kp++)
		total += kp->value * kp->length;
	n = 0;
	for (kp = keytab; kp < &keytab[NKEYS]; )
		if ((kp++)->class == 's')
			n++;
	printf("%d %d\n", total, n);
	printf("%s\n", (kp = binsearch("char"))->name);
	printf("%d\n", kp - keytab);

	nlfree = nltab;
	install("x", 1);
	install("y", 2);
	install("i", 3);
	install("xy", 4);
	install("n", 5);
	install("yx", 6);
	install("y", 7);
	for (h = 0; h < HASHSIZE; h++)
		printf(" %d", chainlength(h));
	printf("\n");
	for (np = hashtab[1]; np; np = np->next)
		printf(" %s", np->name);
	printf("\n");
	if ((np = lookup("xy")) != 0)
		printf("%s %d %d\n", np->name, np->defn, np->uses);
	np = lookup("y");
	printf("%s %d %d\n", np->name, np->defn, np->uses);
	printf("%d %d\n", lookup("z") == 0, nlfree - nltab);
	total = 0;
	np = hashtab[1];
	while (np->next)
		total += (np = np->next)->defn;
	printf("%d\n", total);
	return 0;
}
