/* A macro whose expansion names itself, used in an initializer and a return. */
#define A 1+A
int x = A;
f() { return A; }
