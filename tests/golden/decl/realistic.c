/* Data of a small cave game: every kind of global
   declaration the compiler knows, and no code. */
#define NROOMS 4

enum direction { north, east, south, west };
enum { closed, open } door = open;

struct room {
	char *name;
	short exits[4];
	char lit;
	struct room *next;
};

struct room hall = { "Hall", { 1, 2, 0, 3 }, 1 };
struct room rooms[NROOMS];
struct room *here = &hall;
struct room *last = &rooms + 54;	/* rooms[3] */

char *messages[] = { "Dark.", "Bye." };
char title[8] = "Cave";
static int moves;
static char *prompt = "> ";
int score = 0, top = 350;
long seed = 12345;
unsigned flags;
double ratio;
short depth = 3;
char yes = 'y', no = 'n';
enum direction facing = east;
union cell { long word; char bytes[4]; } scratch;
int (*handler)();
int grid[3][2] = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
extern int errno;
int report();
