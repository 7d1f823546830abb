/* Structures and unions with a member that needs an even address are rounded up
   to an even size; one made of characters alone keeps its size. */
struct rec { long v; char tag; } table[3] = { { 1, 'a' }, { 2, 'b' } };
struct sc { short s; char c; } pair[2];
struct chars { char a, b, c; } three[2];
union part { char c[3]; short s; } u1;
struct outer { char k; struct chars in; } o1;
char after;
static struct sc one = { 5, 6 };

main()
{
	struct rec *p;
	struct sc local[2];

	p = table;
	p++;
	p->tag = sizeof(struct rec);
	return sizeof(struct outer) * 100 + sizeof(union part) * 10 + sizeof(struct chars);
}
