/* The value of an assignment that stores into the register it was read
 * through: s = s->next reads 4(%a2) and replaces %a2, so the value is %a2
 * itself. walk tests it, pass stores it, passes it and follows it. */
struct node {
	long val;
	struct node *next;
};
long n;
struct node *last;

walk(s)
struct node *s;
{
	while (s = s->next)
		n++;
}

pass(s)
struct node *s;
{
	last = (s = s->next);
	g(s = s->next);
	return (s = s->next)->val;
}
