/* Parameters of several types and many kinds of local declaration: automatic, static with
   initializers, extern, register, structure and enum. */
int g;
int ext;

f(a, b, c)
char b;
double c;
{
	int i;
	char ch;
	int arr[3];
	static int count = 7;
	static char *name = "f";
	extern int ext2;
	int h();
	struct pt { int x, y; } p;
	enum { A, B } e;
	register int r;
	static int *pg = &g;
	static int *pi = &i;
	int k = 0;
}

int after;
