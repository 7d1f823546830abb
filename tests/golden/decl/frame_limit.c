/* The frame of a function: link reserves at most 32768 bytes below %a6, and a
 * displacement reaches at most 32767 bytes above it. A function whose automatic
 * variables take more, or one of whose parameters lies further, is error 29
 * and gets no code; the functions around it compile as usual. */
struct big { char a[20000]; char b[20000]; };

edge()
{
	char b1[16384], b2[16384];
	b2[0] = 1;
}

rounded()
{
	char b1[16384], b2[16383];
	b2[0] = 2;
}

over()
{
	char b1[20000], b2[20000];
	b2[0] = 3;
}

by_one()
{
	char b1[16384], b2[16385];
	b2[0] = 4;
}

far(s, n)
struct big s;
{
	return n;
}

near(n, s)
struct big s;
{
	return n;
}

after(n)
{
	return n + 1;
}
