/* A header of two globals whose array size comes from a define. */
int inc1;
#define N 3
char inc2[N];
