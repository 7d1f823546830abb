/* ctype.c: the classes of characters, as ctype.h declares them, for the
 * characters of ASCII; every other value (EOF, the bytes from 128 up) is of
 * no class.  Written in the language kc68 compiles.
 */

isdigit(c)
{
	return c >= '0' && c <= '9';
}

isupper(c)
{
	return c >= 'A' && c <= 'Z';
}

islower(c)
{
	return c >= 'a' && c <= 'z';
}

isalpha(c)
{
	return isupper(c) || islower(c);
}

isalnum(c)
{
	return isalpha(c) || isdigit(c);
}

isxdigit(c)
{
	return isdigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/* Blank, and tab, newline, vertical tab, form feed and carriage return
 * (9 to 13). */
isspace(c)
{
	return c == ' ' || (c >= 9 && c <= 13);
}

/* The printing characters, 32 (the blank) to 126. */
isprint(c)
{
	return c >= ' ' && c <= '~';
}

isgraph(c)
{
	return c > ' ' && c <= '~';
}

ispunct(c)
{
	return isgraph(c) && !isalnum(c);
}

iscntrl(c)
{
	return (c >= 0 && c < ' ') || c == 127;
}

toupper(c)
{
	return islower(c) ? c - 'a' + 'A' : c;
}

tolower(c)
{
	return isupper(c) ? c - 'A' + 'a' : c;
}
