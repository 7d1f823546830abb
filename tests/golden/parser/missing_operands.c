/* A missing argument, index or parenthesized expression is error 7; g(), ;, for (;;) and return; are not. */
int a[4];
f() { int x; x = g(,); }
h() { int x; x = a[]; }
k() { int x; x = k(()); }
m() { g(); ; for (;;) return; }
n() {
	g(1,);
	a[(())];
	g(y);
	for (();;) return ();
}
