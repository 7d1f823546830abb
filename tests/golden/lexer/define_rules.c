#define N 10
#define SIZE  N
#define E
#define char int
char c;
E int e[SIZE];
/* a define inside a comment still counts
#define M 3
*/
int m[M];
