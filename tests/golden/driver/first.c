/* A static declaration followed by a stray character, then one more global. */
static int s; @
int g;
