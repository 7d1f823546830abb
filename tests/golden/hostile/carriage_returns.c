int a;
intb;
char *p = "xy";
int c;
int d;