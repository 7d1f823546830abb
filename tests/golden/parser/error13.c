/* Parser input of function headers, with and without parameter declarations or bodies. */
f(a, b);
g(b, c)
int c;
{
	int a;
	return b + c;
}
k(x) int x; ;
m(y)
{
	return y;
}
