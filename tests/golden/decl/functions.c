/* Function declarations and definitions, with storage classes placed oddly and a function defined
   inside another. */
int f();
static helper();
register int bad;
f(x)
static int s;
extern int e;
{
	int inner() { }
}
static helper() { char c; }
int (*fp)() = &helper;
int *q = &f;
