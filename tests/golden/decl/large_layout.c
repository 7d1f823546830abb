/* Sizes and offsets beyond 16 bits: a structure of more than 32767 bytes keeps
 * its members' offsets and its size exact, a union is as large as its largest
 * member, and an initialized table of more than 32767 bytes is followed by the
 * zero space its initializer leaves. */
struct rec { char text[30000]; char more[30000]; long tail; short last; };
union both { char big[2][20000]; long l; };

struct rec r;
union both u;
struct rec table[2] = { { "ab" }, { "cd", "e", 7 } };
char c;
