/* Word frequencies in the manner of the old utilities: the words of a text
 * counted in a binary tree whose nodes come from an array, found through a
 * pointer to the link that leads to them ((p = *pp) != 0), printed in order
 * by a recursive walk.  Assignments' values serve as conditions
 * ((c = *s) != 0, (cond = compare(...)) == 0), a chained store
 * (p = *pp = nextfree++), an operand ((p = most(root))->word), an argument
 * (treeprint(p = root->left)) and the condition of a walk down the left edge
 * (while (p = p->left)). */
#define MAXWORD 12
#define NPOOL 20

struct tnode {
	char word[MAXWORD];
	short count;
	struct tnode *left;
	struct tnode *right;
};

struct tnode pool[NPOOL];
struct tnode *nextfree;
struct tnode *root;
char text[] = "the cat and the dog  and the bird saw the cat";

/* Copies the next word of *sp into w and moves *sp past it; returns the
 * word's length, 0 at the end of the text. */
getword(w, sp)
char *w, **sp;
{
	register char *s, *t;
	int c;

	s = *sp;
	while ((c = *s) == ' ')
		s++;
	t = w;
	while ((c = *s) != 0 && c != ' ') {
		*t++ = c;
		s++;
	}
	*t = 0;
	*sp = s;
	return t - w;
}

compare(s, t)
char s[], t[];
{
	int i;

	i = 0;
	while (s[i] == t[i])
		if (s[i++] == 0)
			return 0;
	return s[i] - t[i];
}

copy(to, from)
register char *to, *from;
{
	while (*to++ = *from++)
		;
}

struct tnode *
install(w)
char *w;
{
	register struct tnode **pp, *p;
	int cond;

	for (pp = &root; (p = *pp) != 0; pp = cond < 0 ? &p->left : &p->right)
		if ((cond = compare(w, p->word)) == 0) {
			p->count++;
			return p;
		}
	p = *pp = nextfree++;
	copy(p->word, w);
	p->count = 1;
	p->left = p->right = 0;
	return p;
}

treeprint(p)
register struct tnode *p;
{
	if (p) {
		treeprint(p->left);
		printf("%4d %s\n", p->count, p->word);
		treeprint(p->right);
	}
}

/* The most frequent word below p, and the first of them in order. */
struct tnode *
most(p)
register struct tnode *p;
{
	register struct tnode *q, *best;

	if ((best = p) == 0)
		return 0;
	if ((q = most(p->left)) != 0 && q->count >= best->count)
		best = q;
	if ((q = most(p->right)) != 0 && q->count > best->count)
		best = q;
	return best;
}

main()
{
	register struct tnode *p;
	char word[MAXWORD];
	char *s;
	int n, words;

	nextfree = pool;
	s = text;
	words = 0;
	while (getword(word, &s)) {
		words++;
		install(word);
	}
	treeprint(root);
	printf("%d words, %d different\n", words, nextfree - pool);
	printf("%s\n", (p = most(root))->word);
	printf("%d\n", p->count);

	/* down the left edge: cat, and */
	p = root;
	n = 0;
	while (p = p->left)
		n++;
	printf("%d\n", n);
	treeprint(p = root->left);
	printf("%s\n", p->right->right->word);
	printf("%d\n", install("cat")->count);
	return 0;
}
