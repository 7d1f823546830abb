struct pt { int x; short y; } p;
double dv;
int arr[4];
f(a)
{
	int i;
	char *s;
	i = undeclared;
	i = (1 + 2;
	i = 3 * ;
	i[2] = 1;
	i(3);
	p.z;
	3 = i;
}
g(b)
char *b;
{
	int i;
	dv;
	p + 1;
	while i;
	do i++; i--;
	goto b; i = 1;
	b: i = 2;
	arr[1] = b[2];
}
h() { return 1 }
k(x) int x; ;
m() { if (1) { return; }
