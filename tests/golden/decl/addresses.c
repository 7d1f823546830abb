/* Global initializers that take addresses: a function, an extern object and a static array, with
   added and subtracted offsets. */
static helper();
extern int ext;
static char buf[10];
int (*fp)() = &helper;
int *pe = &ext + 4;
char *pb = &buf + 9;
char *pn = &buf - 32768;
