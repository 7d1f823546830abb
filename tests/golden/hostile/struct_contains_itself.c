/* Each member's initializer is the structure's own again, one level deeper, up to
   the nesting limit of 500; none takes a token, so each level reads only its
   first member: errors 6 for its "{", after the member, and for its "}". */
struct s { struct s a; struct s b; } v = 1;
