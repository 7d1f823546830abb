/* The value of an assignment to a char or short is the value the target holds
 * afterwards: what was stored, cut to the target's width and extended again.
 * x = (c = 300) sets x to 44, x = (s = 70000) to 4464, and (c = 256) is false.
 * The values are used as operands, compared, passed, returned, switched on,
 * chained through targets of other widths and tested as conditions; the
 * targets are globals, locals, elements reached through pointers and
 * structure members, and the stored values come from constants, registers,
 * memory and address registers. */
char gc;
short gs;
long gl;
char gca[4];
short gsa[4];

struct rec {
	char tag;
	short count;
	long total;
} gr;

long echo(v)
long v;
{
	return v;
}

/* the values used below, computed so that none is a constant */
long v300, v200, v256, v511, v40000, v65536, v70000, v74565, v98688;

values()
{
	v300 = 150;
	v300 = v300 + v300;
	v200 = v300 - 100;
	v256 = v300 - 44;
	v511 = v256 + 255;
	v40000 = 20000;
	v40000 = v40000 + v40000;
	v65536 = v40000 + 25536;
	v70000 = v65536 + 4464;
	v74565 = v65536 + 0x2345;	/* 0x12345 */
	v98688 = v65536 + 0x4000;
	v98688 = v98688 + 0x4180;	/* 0x18180 */
}

/* the assignment's value as an operand, compared, passed and stored */
operands()
{
	long l, x;

	l = v300;
	x = (gc = l);
	check(44, x);
	check(44, gc);
	check(45, (gc = l) + 1);
	check(88, (gc = l) * 2);
	check(1, (gc = l) == 44);
	check(0, (gc = l) == 300);
	check(1, (gc = l) != 300);
	check(44, echo(gc = l));
	l = v200;
	check(-56, gc = l);
	check(1, (gc = l) < 0);
	check(0, (gc = l) == 200);
	l = v40000;
	x = (gs = l);
	check(-25536, x);
	check(-25535, (gs = l) + 1);
	check(-12768, (gs = l) / 2);
	check(1, (gs = l) < 0);
	check(0, (gs = l) == v40000);
	l = v70000;
	check(4464, gs = l);
	check(4464, echo(gs = l));
	/* the stored value read from memory: a long global, its low-order part */
	gl = v511;
	check(-1, gc = gl);
	check(511, gs = gl);
	gl = v98688;
	check(-128, gc = gl);
	check(-32384, gs = gl);
	/* constants */
	check(44, gc = 300);
	check(-56, gc = 200);
	check(-1, gc = 511);
	check(0, gc = 256);
	check(4464, gs = 70000);
	check(-25536, gs = 40000);
	return 0;
}

/* as conditions, with && and ||, and as the value of a choice or a sequence */
conditions()
{
	long l, n, x;

	n = 0;
	l = v256;
	if (gc = l)
		n++;
	l = v65536;
	if (gs = l)
		n++;
	check(0, n);
	l = v511;
	if (gc = l)
		n++;
	if (!(gc = v256))
		n += 10;
	if ((gc = v256) && (gs = v65536))
		n += 100;
	if ((gc = v256) || (gs = v70000))
		n += 1000;
	if ((gc = v256) || (gs = v65536))
		n += 10000;
	check(1011, n);
	/* a loop that steps a char until it wraps to 0 */
	n = 0;
	l = 250;
	while (gc = l) {
		l++;
		n++;
	}
	check(6, n);
	check(256, l);
	x = n ? (gc = v300) : (gs = v70000);
	check(44, x);
	x = n ? 0 : (gs = v70000);
	check(0, x);
	x = (n = 2, gc = v200);
	check(-56, x);
	switch (gc = v300) {
	case 44:
		n = 44;
		break;
	default:
		n = -1;
	}
	check(44, n);
	return 0;
}

long to_char(v)
long v;
{
	return gc = v;
}

long to_short(v)
long v;
{
	return gs = v;
}

/* locals, elements reached through pointers, and structure members */
targets()
{
	char c, *cp;
	short s, *sp;
	struct rec r, *rp;
	long i, x;

	check(44, to_char(v300));
	check(-25536, to_short(v40000));
	x = (c = v300);
	check(44, x);
	check(44, c);
	x = (s = v70000);
	check(4464, x);
	check(4464, s);
	cp = &gca[1];
	sp = &gsa[2];
	check(-56, *cp = v200);
	check(-56, gca[1]);
	check(-25536, *sp = v40000);
	check(-25536, gsa[2]);
	i = 3;
	check(44, gca[i] = v300);
	check(4464, gsa[i] = v70000);
	check(45, (gca[i] = v300) + 1);
	rp = &gr;
	check(0, rp->tag = v256);
	check(-25536, rp->count = v40000);
	check(-25535, (rp->count = v40000) + 1);
	check(44, gr.tag = v300);
	check(4464, r.count = v70000);
	check(-56, r.tag = v200);
	/* from an address register: the low-order part of a pointer */
	x = (s = cp);
	check((long)cp << 16 >> 16, x);
	x = (c = cp);
	check((long)cp << 24 >> 24, x);
	/* from a member: the long at the end of the structure */
	rp->total = v74565;
	check(69, c = rp->total);
	check(9029, s = rp->total);
	return 0;
}

/* chains through targets of several widths */
chains()
{
	long l, x;

	l = v74565;
	x = gs = gc = l;
	check(69, x);
	check(69, gs);
	x = gc = gs = l;
	check(69, x);
	check(9029, gs);
	l = v98688;
	gl = gs = gc = l;
	check(-128, gl);
	check(-128, gs);
	gl = gc = gs = l;
	check(-128, gl);
	check(-32384, gs);
	x = gc = gl = l;
	check(-128, x);
	check(1, gl == v98688);
	x = gl = gc = l;
	check(-128, x);
	x = gsa[0] = gca[0] = gr.count = l;
	check(-128, x);
	check(-32384, gr.count);
	check(-128, gca[0]);
	return 0;
}

/* compound assignments and steps: their values are their targets' too */
compounds()
{
	long x;

	gc = 100;
	check(-56, gc += 100);
	gc = 100;
	check(-56, gc *= 2);
	check(-56, gc);
	gs = 300;
	check(24464, gs *= 300);
	gs = 300;
	x = (gs *= 300) + 1;
	check(24465, x);
	gc = -128;
	check(-128, gc /= -1);
	check(-128, gc);
	gc = -100;
	check(-1, gc %= 3);
	gc = 127;
	check(-128, ++gc);
	check(-128, gc++);
	check(-127, gc);
	gs = 0x4000;
	check(-32768, gs <<= 1);
	gs = 32767;
	check(-32768, ++gs);
	gc = 64;
	check(-64, gc |= 0x80);
	return 0;
}

main()
{
	values();
	operands();
	conditions();
	targets();
	chains();
	compounds();
	return report();
}
