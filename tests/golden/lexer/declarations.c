int a;
char c; /* padding follows */
int b; @ '
