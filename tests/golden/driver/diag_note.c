/* an index left out: error 7, and the console line DIAG - null node for the
   part of the expression that could not be read */
int a[4];
f() { int x; x = a[]; }
