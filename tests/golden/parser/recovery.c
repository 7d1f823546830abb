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
	dv;
	p + 1;
	while i;
	do i++; i--;
	goto s; i = 1;
	s: i = 2;
	{ int k; }
	arr[1] = s[2];
}
g() { return 1 }
h(x) int x; ;
k() { if (1) { return; }
