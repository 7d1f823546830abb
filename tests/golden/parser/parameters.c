/* Old-style parameters declared with many types, or left to default to int. */
f(a, b, c, d, e)
char b;
short c;
double d;
int e[];
{
	return a + b;
}
g(x, y, fn)
char *x;
int y[][4];
int fn();
{
	x[1] = y[1][2];
	return (*fn)(x);
}
