#!/usr/bin/env python3
"""Instruction counts of kc68 on programs that stress one table each, at one and
ten times their size: the counts grow tenfold when a look-up costs the same in a
large table as in a small one.

    lookup_growth.py KC68 [SIZE_FACTOR]

Counts are taken with valgrind --tool=callgrind, which counts the instructions a
run executes; they do not depend on the load of the machine, unlike wall time.
SIZE_FACTOR (default 1) scales every base size. Prints one line per shape: the
base size, both counts and their ratio.
"""
import os
import re
import subprocess
import sys
import tempfile


def globals_(n):
    """n global variables, each then used once in a function."""
    out = ['int g%d;' % i for i in range(n)]
    out += ['f()', '{'] + ['\tg%d = g%d + 1;' % (i, (i * 7) % n) for i in range(n)]
    return out + ['\treturn 0;', '}']


def locals_(n):
    """One function with n local variables, each used once."""
    out = ['f(x)', '{'] + ['\tint v%d;' % i for i in range(n)]
    out += ['\tv%d = x + v%d;' % (i, (i * 13) % n) for i in range(n)]
    return out + ['\treturn v0;', '}']


def members(n):
    """One structure with n members, each used once."""
    out = ['struct big {'] + ['\tint m%d;' % i for i in range(n)] + ['} b;']
    out += ['f()', '{'] + ['\tb.m%d = b.m%d + 1;' % (i, (i * 7) % n) for i in range(n)]
    return out + ['\treturn 0;', '}']


def tags(n):
    """n structure tags, each used by a later declaration."""
    out = ['struct t%d { int a; };' % i for i in range(n)]
    return out + ['struct t%d x%d;' % ((i * 7) % n, i) for i in range(n)]


def labels(n):
    """One function with n statement labels and as many gotos."""
    out = ['f(x)', '{']
    out += ['l%d: if (x == %d) goto l%d;' % (i, i % 1000, (i * 7) % n) for i in range(n)]
    return out + ['\treturn x;', '}']


def macros(n):
    """n macros, each used once."""
    out = ['#define M%d %d' % (i, i % 1000) for i in range(n)]
    out += ['f(x)', '{'] + ['\tx = x + M%d;' % ((i * 7) % n) for i in range(n)]
    return out + ['\treturn x;', '}']


def candidates(n):
    """One function whose n statements use n different constants and locals,
    so that the register-variable use list holds some 2n candidates."""
    out = ['f(x)', '{'] + ['\tint v%d;' % i for i in range(n)]
    out += ['\tv%d = x * %d;' % (i, 1000 + i) for i in range(n)]
    return out + ['\treturn v0;', '}']


def cases(n):
    """One switch with n cases (values below 32768)."""
    out = ['f(x)', '{', '\tswitch (x) {']
    for i in range(n):
        out += ['\tcase %d:' % i, '\t\treturn %d;' % (i % 100)]
    return out + ['\t}', '\treturn 0;', '}']


# A function's frame holds at most 32 767 bytes (the 68000 addresses it with 16-bit
# displacements), so the functions of int locals grow from 800 to 8 000 of them.
SHAPES = [
    ('globals', globals_, 5000),
    ('locals', locals_, 800),
    ('members', members, 3000),
    ('tags', tags, 5000),
    ('labels', labels, 3000),
    ('macros', macros, 5000),
    ('candidates', candidates, 800),
    ('cases', cases, 3000),
]


def count(kc68, folder, name, lines):
    path = os.path.join(folder, name + '.c')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    run = subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=/dev/null',
                          kc68, name + '.c'], cwd=folder, capture_output=True, text=True)
    found = re.search(r'refs:\s+([\d,]+)', run.stderr)
    if run.returncode != 0 or not found:
        sys.exit('lookup_growth: %s failed:\n%s' % (name, run.stderr))
    return int(found.group(1).replace(',', ''))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    kc68 = os.path.abspath(sys.argv[1])
    factor = float(sys.argv[2]) if len(sys.argv) == 3 else 1.0
    print('%-11s %7s %15s %15s %7s' % ('shape', 'size', 'instructions', 'at 10x', 'ratio'))
    with tempfile.TemporaryDirectory() as folder:
        for name, make, base in SHAPES:
            size = int(base * factor)
            one = count(kc68, folder, name, make(size))
            ten = count(kc68, folder, name + '10', make(size * 10))
            print('%-11s %7d %15d %15d %7.2f' % (name, size, one, ten, ten / one))


if __name__ == '__main__':
    main()
