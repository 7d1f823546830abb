/* s = s->next as a loop condition with s in a register: the loop must test
 * the new s, so it runs once for each node after the first and stops at the
 * null pointer without reading through it. */
struct node { struct node *next; };
struct node c, b, a;
main() { struct node *s; int n;
  a.next = &b; b.next = &c; s = &a; n = 0;
  while (s = s->next) n++;
  printf("%d\n", n); return 0; }
