/* A comparison result cast to a char pointer and read through it. */
char x;
f(c) { x = *(char *)(c == 0); }
