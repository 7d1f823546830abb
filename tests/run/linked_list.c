/* A list of records in the manner of the old utilities: nodes taken from a
 * free list threaded through an array, kept in order of their keys, walked
 * with the pointer that the walk assigns used as the loop's condition
 * (while (p = p->next)), chained (t = (s = s->next)), as an argument
 * (keyof(s = s->next)) and as an operand ((s = s->next)->key), and unlinked
 * through a pointer to the link that points at them ((p = *pp) != 0).  The
 * pointers are used often enough to live in address registers. */
#define NNODES 8

struct node {
	struct node *next;
	short key;
	char tag;
	char spare;
};

struct node nodes[NNODES];
struct node *freelist;
struct node *head;

/* Threads every node onto the free list, the last one first. */
initfree()
{
	register struct node *p;

	freelist = 0;
	for (p = nodes; p < &nodes[NNODES]; p++) {
		p->next = freelist;
		freelist = p;
	}
}

struct node *
newnode(key, tag)
char tag;
{
	register struct node *p;

	if ((p = freelist) == 0)
		return 0;
	freelist = p->next;
	p->next = 0;
	p->key = key;
	p->tag = tag;
	return p;
}

/* Puts a new node before the first one with a larger key; 0 when no node
 * is free. */
insert(key, tag)
char tag;
{
	register struct node **pp, *p, *n;

	if ((n = newnode(key, tag)) == 0)
		return 0;
	for (pp = &head; (p = *pp) != 0; pp = &p->next)
		if (p->key > key)
			break;
	n->next = p;
	*pp = n;
	return 1;
}

/* Gives the node with the key back to the free list; 0 when there is none. */
delete(key)
{
	register struct node **pp, *p;

	for (pp = &head; (p = *pp) != 0; pp = &p->next)
		if (p->key == key) {
			*pp = p->next;
			p->next = freelist;
			freelist = p;
			return 1;
		}
	return 0;
}

length()
{
	register struct node *p;
	int n;

	if ((p = head) == 0)
		return 0;
	n = 1;
	while (p = p->next)
		n++;
	return n;
}

keyof(p)
struct node *p;
{
	return p->key;
}

show()
{
	register struct node *p;

	for (p = head; p; p = p->next)
		printf(" %c%d", p->tag, p->key);
	printf("\n");
}

main()
{
	register struct node *s, *t;
	int i, n;
	static short keys[7] = { 40, 10, 30, 20, 50, 25, 0 };
	static char tags[] = "abcdef";

	initfree();
	for (i = 0; keys[i]; i++)
		insert(keys[i], tags[i]);
	show();
	printf("%d\n", length());

	/* every key after the first, through a chained assignment */
	n = 0;
	s = head;
	while ((t = (s = s->next)) != 0)
		n += t->key;
	printf("%d\n", n);

	/* the same keys, the assignment as an argument */
	n = 0;
	for (s = head; s->next; )
		n = n * 2 + keyof(s = s->next) / 5;
	printf("%d\n", n);

	/* the assignment as an operand */
	s = head;
	n = (s = s->next)->key;
	n = n * 100 + (s = s->next)->key;
	printf("%d %c\n", n, s->tag);

	/* the walk of the example that once printed 1: s ends as 0 */
	s = head;
	n = 0;
	while (s = s->next)
		n++;
	printf("%d %d\n", n, s == 0);

	i = delete(30);
	n = delete(10);
	printf("%d %d %d\n", i, n, delete(99));
	show();
	insert(35, 'g');
	insert(5, 'h');
	show();
	for (i = 0; insert(60 + i, 'z'); i++)
		;
	printf("%d %d\n", i, length());
	show();
	return 0;
}
