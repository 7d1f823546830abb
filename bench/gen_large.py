#!/usr/bin/env python3
"""Large programs in the language kc68 accepts, for the speed benchmark.

    gen_large.py SHAPE SIZE [-o FILE]

SHAPE and what SIZE counts:

    functions   many small functions, SIZE lines in all
    globals     SIZE global declarations (scalars, arrays, initialized data)
    macros      SIZE define directives, each used afterwards
    switch      one switch statement with SIZE cases
    statements  one function with SIZE statements
    strings     SIZE string literals

Every program is also plain old C: tcc -c and gcc -std=gnu89 -S compile it
without errors.  The text depends only on SHAPE and SIZE.
"""

import argparse
import sys


def functions(size):
    """Functions of 14 lines that call their predecessor, until SIZE lines."""
    out = []
    n = 0
    while len(out) + 14 <= size - 8 or n == 0:
        call = 'f%d(x, b)' % (n - 1) if n else 'b'
        out += [
            'f%d(a, b)' % n,
            'char b;',
            '{',
            '\tint x, y;',
            '\tshort s;',
            '\tx = a + b * %d;' % (n % 97 + 3),
            '\ty = x - %s;' % call,
            '\tif (x > y)',
            '\t\tx = y;',
            '\telse',
            '\t\ty = x + %d;' % (n % 13),
            '\tfor (s = 0; s < 3; s++) x += s << 1;',
            '\treturn x - y;',
            '}',
        ]
        n += 1
    out += ['main()', '{', '\tint r;', '\tr = f%d(1, 2);' % (n - 1),
            '\treturn r & 255;', '}']
    while len(out) < size:
        out.append('')
    return out


def globals_(size):
    """SIZE global declarations of varied types, some initialized."""
    out = []
    for i in range(size):
        k = i % 8
        if k == 0:
            out.append('int g%d;' % i)
        elif k == 1:
            out.append('char c%d = %d;' % (i, i % 100))
        elif k == 2:
            out.append('short h%d[4] = {%d, %d};' % (i, i % 1000, i % 7))
        elif k == 3:
            out.append('int a%d[3] = {1, 2, 3};' % i)
        elif k == 4:
            out.append('static int s%d = %d;' % (i, i % 30000))
        elif k == 5:
            out.append('char t%d[] = "v%d";' % (i, i))
        elif k == 6:
            out.append('int *p%d = &g%d;' % (i, i - 6))
        else:
            out.append('struct { int u; char v; } r%d;' % i)
    out += ['main()', '{', '\tg0 = c1 + h2[1] + a3[2] + s4 + t5[0] + *p6 + r7.u;',
            '\treturn g0 & 255;', '}']
    return out


def macros(size):
    """SIZE defines, then functions that use every one of them."""
    out = ['#define M%d %d' % (i, i % 30000) for i in range(size)]
    per = 50
    nfun = (size + per - 1) // per
    for f in range(nfun):
        out += ['u%d(x)' % f, '{']
        for i in range(f * per, min(size, (f + 1) * per)):
            out.append('\tx = x + M%d;' % i)
        out += ['\treturn x;', '}']
    out += ['main()', '{', '\tint r;', '\tr = 0;']
    out += ['\tr = u%d(r) & 255;' % f for f in range(nfun)]
    out += ['\treturn r;', '}']
    return out


def switch(size):
    """One switch statement with SIZE cases (values 0 .. SIZE-1, below 32768)."""
    out = ['pick(x)', '{', '\tint r;', '\tr = 0;', '\tswitch (x) {']
    for i in range(size):
        if i % 3 == 2:
            out.append('\tcase %d:' % i)
        else:
            out += ['\tcase %d:' % i, '\t\tr = r + %d;' % (i % 1000), '\t\tbreak;']
    out += ['\tdefault:', '\t\tr = -1;', '\t}', '\treturn r;', '}',
            'main()', '{', '\treturn pick(%d) & 255;' % (size // 2), '}']
    return out


def statements(size):
    """One function with SIZE statements of the common kinds."""
    out = ['big(a, b)', '{', '\tint x, y, z;', '\tchar c;', '\tint v[8];',
           '\tx = a;', '\ty = b;', '\tz = 0;', '\tc = 1;']
    for i in range(size - 4):
        k = i % 6
        if k == 0:
            out.append('\tx = x + y * %d;' % (i % 50 + 1))
        elif k == 1:
            out.append('\tif (x > %d) y = x - z; else y = z + %d;' % (i % 1000, i % 7))
        elif k == 2:
            out.append('\tv[%d] = x & %d;' % (i % 8, i % 255))
        elif k == 3:
            out.append('\tz += v[(x + %d) & 7] >> 2;' % (i % 5))
        elif k == 4:
            out.append('\tc = c + (y < z);')
        else:
            out.append('\twhile (c > 10) c = c - 3;')
    out += ['\treturn x + y + z + c;', '}',
            'main()', '{', '\treturn big(1, 2) & 255;', '}']
    return out


def strings(size):
    """SIZE string literals, assigned in functions of 100 statements each."""
    out = []
    per = 100
    nfun = (size + per - 1) // per
    for f in range(nfun):
        out += ['char *w%d(k)' % f, '{', '\tchar *s;', '\ts = "";']
        for i in range(f * per, min(size, (f + 1) * per)):
            out.append('\tif (k == %d) s = "literal number %d of the benchmark";' % (i % 1000, i))
        out += ['\treturn s;', '}']
    out += ['main()', '{', '\treturn *w0(3) & 255;', '}']
    return out


SHAPES = {
    'functions': functions, 'globals': globals_, 'macros': macros,
    'switch': switch, 'statements': statements, 'strings': strings,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('shape', choices=sorted(SHAPES))
    ap.add_argument('size', type=int)
    ap.add_argument('-o', '--out')
    args = ap.parse_args()
    if args.shape == 'switch' and args.size > 32767:
        ap.error('case values are 16-bit constants: at most 32767 cases')
    text = '\n'.join(SHAPES[args.shape](args.size)) + '\n'
    if args.out:
        with open(args.out, 'w') as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == '__main__':
    main()
