#!/usr/bin/env python3
"""Random programs for differential testing of kc68 against the host C compiler.

    gen_program.py SEED [--out FILE] [--size small|medium|large]

Writes one program in the language kc68 accepts (old-style C: declarations at
the start of a function body and at file level, old-style parameter lists, no
initializers for automatic variables, int/char/short, pointers, arrays and
structures).  The program is free of undefined behaviour and prints its results
with printf("%d\\n", ...), so that kc68's code under the m68k emulator and the
host compiler (gcc -std=gnu89 -fwrapv) must print the same lines.

kc68 computes several things in 16 bits where C does not; the generator keeps
every value inside those rules instead of testing them:

* constants are 16-bit: literals lie in 0..32767, and every constant
  subexpression that the folding pass computes (constant operands, the
  constant terms gathered from a sum, multiplied or shifted) stays in 16 bits;
* muls multiplies the low words of its operands, divs divides a long by a word
  and yields a 16-bit quotient: operands of * fit 16 bits, divisors lie in
  1..32767 and quotients fit 16 bits; x / 2^k and x % 2^k become a shift and a
  mask, so their dividend is never negative;
* an operation is computed in the natural size of its operands (the widest of
  them, a constant counting as a byte): a comparison or a test of values that
  are all char or short compares bytes or words, so such values must fit that
  size; a right shift inside such a computation needs its operand to fit too;
* an assignment's value is the right operand's, not the truncated one; *= gives
  the 32-bit product as its value; a function returns its value untruncated;
* a char or short local variable may live in a 32-bit register, where an
  assignment does not truncate: values stored into locals always fit.

Lists: a linked structure's nodes are linked by main or by their static
initializers and no other code writes a link, so every walk along the links
ends; the pointers that walk them (chasers) are visible only inside their
walks, where they are never 0.  Pointers are compared with == and != only
(kc68 compares them with sign), apart from a walker and the end of its array.

Every value carries a range (the set of values it may take in C) and the
smallest size in which kc68 may compute it; every construct is checked against
the rules above when it is built and dropped when it breaks one.  Effects are
tracked as sets of locations read and written, so that no expression depends on
the order in which C evaluates unsequenced operands.
"""

import argparse
import random
import sys

INT_MIN, INT_MAX = -2**31, 2**31 - 1
FULL = (INT_MIN, INT_MAX)
SIZE = {'char': 1, 'short': 2, 'int': 4}
TYPE_RANGE = {'char': (-128, 127), 'short': (-32768, 32767), 'int': FULL}
SIZES = (1, 2, 4)
SIZE_INDEX = {1: 0, 2: 1, 4: 2}

# Value classes: the invariant range every object of the class keeps at every
# point where control flow meets.  Memory char and short objects take any value
# of their type (a store truncates); locals of those types keep a narrower range
# so that ++ and += can be applied before a mask brings them back.
CLASSES = {
    'F': FULL, 'W': (-32768, 32767), 'B': (0, 255), 'S': (-1000, 1000),
    'c': (-128, 127), 's': (-32768, 32767),
    'lc': (-100, 100), 'ls': (-20000, 20000),
}
INT_CLASSES = ('F', 'W', 'B', 'S')


def fits(lo, hi, size):
    bits = 8 * size
    return -(1 << (bits - 1)) <= lo and hi <= (1 << (bits - 1)) - 1


def fits_range(r, size):
    return fits(r[0], r[1], size)


def clamp32(lo, hi):
    """A range computed without overflow, or the whole int range once it wraps."""
    if lo < INT_MIN or hi > INT_MAX:
        return FULL
    return (lo, hi)


def convert(r, ctype):
    """The range of a value converted to ctype (truncated when it does not fit)."""
    t = TYPE_RANGE[ctype]
    if t[0] <= r[0] and r[1] <= t[1]:
        return r
    return t


def within(r, outer):
    return outer[0] <= r[0] and r[1] <= outer[1]


def union(a, b):
    return (min(a[0], b[0]), max(a[1], b[1]))


def mask_for(r):
    """The largest mask 2^k-1 whose results [0, mask] lie inside r."""
    m = 0
    while (m << 1) + 1 <= r[1] and (m << 1) + 1 <= 32767:
        m = (m << 1) + 1
    return m


def bits_for(lo, hi):
    """k such that every value of [lo, hi] is a k-bit two's complement number."""
    k = 1
    while not (-(1 << (k - 1)) <= lo and hi <= (1 << (k - 1)) - 1):
        k += 1
    return k


def exact_log2(v):
    k, t = 1, 2
    while t <= 16384:
        if t == v:
            return k
        k, t = k + 1, t * 2
    return -1


# ---------------------------------------------------------------------------
# Expressions


class X:
    """One generated expression with what the checks need to know about it.

    lo, hi  range of its value in C
    nat     smallest natural size kc68 may give it (1, 2 or 4)
    cval    the constant kc68's folding reduces it to, or None
    hc      bound of the constant terms that hoisting may gather out of it
    ok      for each size 1, 2, 4: computed in that size, kc68's value agrees
            with C's in the low-order bytes of that size
    R, W    locations read and written
    """
    __slots__ = ('text', 'lo', 'hi', 'nat', 'cval', 'hc', 'ok', 'R', 'W')

    def __init__(self, text, lo, hi, nat, cval=None, hc=0, ok=(True, True, True),
                 R=frozenset(), W=frozenset()):
        self.text, self.lo, self.hi, self.nat = text, lo, hi, nat
        self.cval, self.hc, self.ok, self.R, self.W = cval, hc, ok, R, W

    @property
    def rng(self):
        return (self.lo, self.hi)

    def ok_from(self, size):
        return all(self.ok[SIZE_INDEX[n]] for n in SIZES if n >= size)


class Reject(Exception):
    pass


def need(cond):
    if not cond:
        raise Reject()


def test_ok(x):
    """x used as a condition: tested in its natural size."""
    return x.ok_from(x.nat) and fits(x.lo, x.hi, x.nat)


def compare_ok(a, b):
    n = max(a.nat, b.nat)
    return (a.ok_from(n) and b.ok_from(n) and fits(a.lo, a.hi, n) and fits(b.lo, b.hi, n))


class Program:
    def __init__(self, seed, size):
        self.rng = random.Random(seed)
        self.seed = seed
        self.size = size
        self.memlike = {'MEM'}
        self.names = 0
        self.out = []
        self.structs = []
        self.globals = []
        self.functions = []
        self.defines = {}
        self.enums = []
        self.lists = []            # (structure name, head pointer, number of nodes)
        self.sequence_pointer_values = False

    def chain_bound(self, sname):
        """The most nodes a walk along the links may visit from any object of
        the structure: a list's nodes, or one object whose link is 0."""
        return max([n for s, _, n in self.lists if s == sname] + [1])

    def used_value(self, text, name):
        """The text of a pointer assignment or step whose value is used; with
        sequence_pointer_values, (text, name), which reads the pointer again
        instead (a rerun that way tells whether such values are at fault)."""
        if self.sequence_pointer_values:
            return '(%s, %s)' % (text, name)
        return text

    # -- helpers -------------------------------------------------------------

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, seq):
        return self.rng.choice(seq)

    def new_name(self, prefix):
        self.names += 1
        return '%s%d' % (prefix, self.names)

    def conflict(self, a, b):
        if a == b:
            return True
        if a == 'MEM' and b in self.memlike:
            return True
        if b == 'MEM' and a in self.memlike:
            return True
        return False

    def sets_conflict(self, s1, s2):
        return any(self.conflict(a, b) for a in s1 for b in s2)

    def unsequenced_ok(self, *parts):
        """No part writes what another reads or writes."""
        for i, p in enumerate(parts):
            for j, q in enumerate(parts):
                if i != j and self.sets_conflict(p.W, q.R | q.W):
                    return False
        return True


class Obj:
    """A named object of the program."""

    def __init__(self, name, kind, ctype=None, cls=None, scope='global'):
        self.name, self.kind, self.ctype, self.cls = name, kind, ctype, cls
        self.scope = scope
        self.dims = []
        self.sname = None
        self.target = None     # pointers: ('int', cls) / ('char', 'c') / ('struct', name)
        self.window = 1        # pointers: elements valid from where it points
        self.readonly = False  # loop counters, pointers into string literals
        self.inv = CLASSES.get(cls) if cls else None
        self.cur = self.inv
        self.addr_taken = False
        self.memlike = scope in ('global', 'static') or kind != 'scalar'
        self.init = None


class StructType:
    def __init__(self, name, members):
        self.name = name
        self.members = members   # list of (name, kind, ctype, cls, dims, sname)

    def data_members(self):
        """The members that expressions read and write: all but the link of
        a linked structure, which only the lists' own code sets."""
        return [m for m in self.members if m[1] != 'link']

    def scalar_paths(self, structs):
        """(path, ctype, cls) of every scalar member, nested ones included."""
        out = []
        for (mname, kind, ctype, cls, dims, sname) in self.members:
            if kind == 'scalar':
                out.append((mname, ctype, cls))
            elif kind == 'struct':
                inner = [s for s in structs if s.name == sname][0]
                out.extend(('%s.%s' % (mname, path), t, c) for path, t, c in inner.scalar_paths(structs))
        return out


class LV:
    """A scalar object being read or written."""

    def __init__(self, text, ctype, inv, trunc, loc, obj=None, R=frozenset(), W=frozenset()):
        self.text, self.ctype, self.inv, self.trunc = text, ctype, inv, trunc
        self.loc, self.obj, self.R, self.W = loc, obj, R, W

    @property
    def cur(self):
        if self.obj is not None and not self.obj.memlike:
            return self.obj.cur
        return self.inv

    @property
    def local(self):
        return self.obj is not None and not self.obj.memlike


class Func:
    def __init__(self, name, kind):
        self.name, self.kind = name, kind   # kind: pure, impure, rec, main, node
        self.params = []
        self.writes = False                 # node functions: writes the nodes
        self.ret = FULL
        self.cost = 1
        self.depth_param = None
        self.depth_max = 0


# ---------------------------------------------------------------------------


class Gen(Program):

    # -- constants -----------------------------------------------------------

    def const_value(self):
        r = self.rng.random()
        if r < 0.45:
            return self.rng.randint(0, 15)
        if r < 0.7:
            return self.rng.randint(16, 127)
        if r < 0.85:
            return self.rng.randint(128, 1000)
        return self.rng.randint(1000, 32767)

    def const_text(self, v):
        r = self.rng.random()
        if 32 < v < 127 and chr(v).isalnum() and r < 0.1:
            return "'%s'" % chr(v)
        if r < 0.2:
            return '0x%x' % v
        if r < 0.27 and v > 0:
            return '0%o' % v
        for name, val in self.defines.items():
            if val == v and r < 0.6:
                return name
        for name, val in self.enums:
            if val == v and r < 0.6:
                return name
        return str(v)

    def mk_const(self, v, text=None):
        need(0 <= v <= 32767)
        return X(text if text is not None else self.const_text(v), v, v, 1, cval=v, hc=v)

    # -- node constructors (raise Reject when a rule is broken) ---------------

    def mk_read(self, lv):
        need(not any(self.conflict(lv.loc, t) for t in lv.W))
        lo, hi = lv.cur
        return X(lv.text, lo, hi, SIZE[lv.ctype], R=lv.R | {lv.loc}, W=lv.W)

    def mk_neg(self, a):
        lo, hi = clamp32(-a.hi, -a.lo)
        cval = None
        if a.cval is not None:
            cval = -a.cval
            need(-32768 <= cval <= 32767)
        return X('-(%s)' % a.text if not a.text.startswith('-') else '-(%s)' % a.text,
                 lo, hi, 1 if cval is not None else a.nat, cval=cval,
                 hc=abs(cval) if cval is not None else a.hc, ok=a.ok, R=a.R, W=a.W)

    def mk_compl(self, a):
        return X('~%s' % self.paren(a), -a.hi - 1, -a.lo - 1, a.nat, ok=a.ok, R=a.R, W=a.W)

    def mk_not(self, a):
        need(test_ok(a))
        return X('!%s' % self.paren(a), 0, 1, a.nat, R=a.R, W=a.W)

    @staticmethod
    def paren(x):
        t = x.text
        if t.startswith('(') and t.endswith(')') and Gen.balanced_outer(t):
            return t
        if t.replace('_', '').isalnum():
            return t
        return '(%s)' % t

    @staticmethod
    def balanced_outer(t):
        depth = 0
        for i, ch in enumerate(t):
            if ch == '(':
                depth += 1
            elif ch == ')':
                depth -= 1
                if depth == 0 and i != len(t) - 1:
                    return False
        return True

    def fold_pair(self, op, a, b):
        if a.cval is None or b.cval is None:
            return None
        x, y = a.cval, b.cval
        if op == '+':
            v = x + y
        elif op == '-':
            v = x - y
        elif op == '*':
            v = x * y
        elif op == '/':
            v = int(x / y)
        elif op == '<<':
            v = x << y
        elif op == '>>':
            v = x >> y
        elif op == '&':
            v = x & y
        elif op == '|':
            v = x | y
        elif op == '^':
            v = x ^ y
        else:
            return None
        need(-32768 <= v <= 32767)
        return v

    def mk_bin(self, op, a, b):
        need(self.unsequenced_ok(a, b))
        R, W = a.R | b.R, a.W | b.W
        nat = max(a.nat, b.nat)
        ok = tuple(a.ok[i] and b.ok[i] for i in range(3))
        hc = 0
        if op in ('+', '-'):
            if op == '+':
                lo, hi = clamp32(a.lo + b.lo, a.hi + b.hi)
            else:
                lo, hi = clamp32(a.lo - b.hi, a.hi - b.lo)
            hc = a.hc + b.hc
        elif op in ('&', '|', '^'):
            lo, hi = self.bit_range(op, a, b)
        elif op == '<<':
            need(0 <= b.lo and b.hi <= 15 and b.ok[0])
            cands = [a.lo << b.lo, a.lo << b.hi, a.hi << b.lo, a.hi << b.hi]
            lo, hi = clamp32(min(cands), max(cands))
            ok = a.ok
            if b.cval is not None:
                hc = a.hc << b.cval
        elif op == '>>':
            need(0 <= b.lo and b.hi <= 15 and b.ok[0])
            lo = a.lo >> (b.lo if a.lo < 0 else b.hi)
            hi = a.hi >> (b.lo if a.hi >= 0 else b.hi)
            ok = tuple(a.ok[i] and fits(a.lo, a.hi, SIZES[i]) for i in range(3))
        elif op == '*':
            need(a.cval != 0 and b.cval != 0)
            for p, q in ((a, b), (b, a)):
                need(p.ok[1] and fits(p.lo, p.hi, 2))
                if q.cval is not None:
                    # hoisting moves p's constant terms out of the product
                    need(fits(p.lo - p.hc, p.hi + p.hc, 2))
            cands = [a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi]
            lo, hi = clamp32(min(cands), max(cands))
            ok = (True, True, True)
            if a.cval is not None:
                hc = abs(a.cval) * b.hc
            elif b.cval is not None:
                hc = abs(b.cval) * a.hc
        elif op in ('/', '%'):
            need(a.cval != 0)
            need(a.ok[2] and b.ok[1] and 1 <= b.lo and b.hi <= 32767)
            if b.cval is not None and exact_log2(b.cval) > 0:
                need(a.lo >= 0)     # becomes a shift or a mask
            if op == '/':
                cands = [int(a.lo / b.lo), int(a.lo / b.hi), int(a.hi / b.lo), int(a.hi / b.hi)]
                lo, hi = min(cands), max(cands)
            else:
                m = b.hi - 1
                lo = 0 if a.lo >= 0 else max(a.lo, -m)
                hi = 0 if a.hi <= 0 else min(a.hi, m)
            # the quotient must fit the 16 bits divs gives
            q = [int(a.lo / b.lo), int(a.hi / b.lo)]
            need(-32767 <= min(q) and max(q) <= 32767)
            ok = (True, True, True)
        else:
            raise AssertionError(op)
        cval = self.fold_pair(op, a, b)
        if cval is not None:
            lo = hi = cval
            nat, hc = 1, abs(cval)
        need(hc <= 32767)
        text = '%s %s %s' % (self.paren(a), op, self.paren(b))
        return X(text, lo, hi, nat, cval=cval, hc=hc, ok=ok, R=R, W=W)

    @staticmethod
    def bit_range(op, a, b):
        if op == '&':
            if a.lo >= 0 and b.lo >= 0:
                return (0, min(a.hi, b.hi))
            if a.lo >= 0:
                return (0, a.hi)
            if b.lo >= 0:
                return (0, b.hi)
        k = max(bits_for(a.lo, a.hi), bits_for(b.lo, b.hi))
        if a.lo >= 0 and b.lo >= 0:
            return (0, (1 << (k - 1)) - 1)
        if k >= 32:
            return FULL
        return (-(1 << (k - 1)), (1 << (k - 1)) - 1)

    def mk_cmp(self, op, a, b):
        need(self.unsequenced_ok(a, b))
        need(compare_ok(a, b))
        return X('%s %s %s' % (self.paren(a), op, self.paren(b)), 0, 1, max(a.nat, b.nat),
                 R=a.R | b.R, W=a.W | b.W)

    def mk_logic(self, op, a, b):
        need(test_ok(a) and test_ok(b))
        return X('%s %s %s' % (self.paren(a), op, self.paren(b)), 0, 1, max(a.nat, b.nat),
                 R=a.R | b.R, W=a.W | b.W)

    def mk_cond(self, c, a, b):
        need(test_ok(c))
        lo, hi = union(a.rng, b.rng)
        ok = tuple(a.ok[i] and b.ok[i] for i in range(3))
        return X('%s ? %s : %s' % (self.paren(c), self.paren(a), self.paren(b)), lo, hi, b.nat,
                 ok=ok, R=c.R | a.R | b.R, W=c.W | a.W | b.W)

    def mk_comma(self, a, b):
        return X('(%s, %s)' % (a.text, self.paren(b)), b.lo, b.hi, b.nat, ok=b.ok,
                 R=a.R | b.R, W=a.W | b.W)

    def store_checks(self, lv, e):
        """Rules shared by every store of e into lv."""
        need(self.unsequenced_ok(X('', 0, 0, 1, R=lv.R, W=lv.W), e))
        need(not any(self.conflict(lv.loc, t) for t in e.W | lv.R | lv.W))

    def mk_assign(self, lv, e, internal):
        self.store_checks(lv, e)
        b = SIZE[lv.ctype]
        need(e.ok_from(b))
        stored = convert(e.rng, lv.ctype)
        if not lv.trunc:
            need(within(e.rng, TYPE_RANGE[lv.ctype]))
        if internal:
            need(within(stored, lv.cur))
        fit = fits(e.lo, e.hi, b)
        ok = tuple(n <= b or fit for n in SIZES)
        text = '%s = %s' % (lv.text, e.text)
        return X(text, stored[0], stored[1], b, ok=ok, R=e.R | lv.R, W=e.W | lv.W | {lv.loc}), stored

    def compound_range(self, op, cur, e):
        a = X('', cur[0], cur[1], 4)
        if op in ('+', '-', '&', '|'):
            return self.mk_bin_range(op, a, e)
        if op in ('<<', '>>'):
            need(0 <= e.lo and e.hi <= 15)
            if op == '<<':
                cands = [cur[0] << e.lo, cur[0] << e.hi, cur[1] << e.lo, cur[1] << e.hi]
                return clamp32(min(cands), max(cands))
            return (cur[0] >> (e.lo if cur[0] < 0 else e.hi), cur[1] >> (e.lo if cur[1] >= 0 else e.hi))
        if op == '*':
            cands = [cur[0] * e.lo, cur[0] * e.hi, cur[1] * e.lo, cur[1] * e.hi]
            return clamp32(min(cands), max(cands))
        if op in ('/', '%'):
            if op == '/':
                cands = [int(cur[0] / e.lo), int(cur[0] / e.hi), int(cur[1] / e.lo), int(cur[1] / e.hi)]
                return (min(cands), max(cands))
            m = e.hi - 1
            return (0 if cur[0] >= 0 else max(cur[0], -m), 0 if cur[1] <= 0 else min(cur[1], m))
        raise AssertionError(op)

    def mk_bin_range(self, op, a, e):
        if op == '+':
            return clamp32(a.lo + e.lo, a.hi + e.hi)
        if op == '-':
            return clamp32(a.lo - e.hi, a.hi - e.lo)
        return self.bit_range(op, a, e)

    def mk_compound(self, lv, op, e, internal):
        self.store_checks(lv, e)
        b = SIZE[lv.ctype]
        cur = lv.cur
        if op in ('+', '-', '&', '|'):
            need(e.ok_from(b))
        elif op in ('<<', '>>'):
            need(0 <= e.lo and e.hi <= 15 and e.ok_from(1))
        elif op == '*':
            need(e.ok[1] and fits(e.lo, e.hi, 2) and fits_range(cur, 2))
        elif op in ('/', '%'):
            need(e.ok[1] and 1 <= e.lo and e.hi <= 32767)
            q = [int(cur[0] / e.lo), int(cur[1] / e.lo)]
            need(-32767 <= min(q) and max(q) <= 32767)
        result = self.compound_range(op, cur, e)
        stored = convert(result, lv.ctype)
        if not lv.trunc:
            need(within(result, TYPE_RANGE[lv.ctype]))
        if internal:
            need(within(stored, lv.cur))
        ok = (True, True, True)
        if op == '*':
            fit = within(result, TYPE_RANGE[lv.ctype])
            ok = tuple(n <= b or fit for n in SIZES)
        text = '%s %s= %s' % (lv.text, op, e.text)
        return X(text, stored[0], stored[1], b, ok=ok,
                 R=e.R | lv.R | {lv.loc}, W=e.W | lv.W | {lv.loc}), stored

    def mk_incdec(self, lv, op, post, internal):
        need(not any(self.conflict(lv.loc, t) for t in lv.R | lv.W))
        cur = lv.cur
        result = (cur[0] + 1, cur[1] + 1) if op == '++' else (cur[0] - 1, cur[1] - 1)
        result = clamp32(*result)
        stored = convert(result, lv.ctype)
        if not lv.trunc:
            need(within(result, TYPE_RANGE[lv.ctype]))
        if internal:
            need(within(stored, lv.cur))
        value = cur if post else stored
        target = '(%s)' % lv.text if lv.text.startswith('*') else lv.text
        text = ('%s%s' % (target, op)) if post else ('%s%s' % (op, target))
        return X(text, value[0], value[1], SIZE[lv.ctype],
                 R=lv.R | {lv.loc}, W=lv.W | {lv.loc}), stored

    def mk_call(self, fn, args):
        need(self.unsequenced_ok(*args) if len(args) > 1 else True)
        R, W = frozenset(), frozenset()
        for a in args:
            R, W = R | a.R, W | a.W
        if fn.kind in ('impure',):
            R, W = R | {'MEM', 'IO'}, W | {'MEM', 'IO'}
        elif fn.kind == 'node':
            R, W = R | {'MEM'}, W | ({'MEM'} if fn.writes else frozenset())
        text = '%s(%s)' % (fn.name, ', '.join(self.paren(a) for a in args))
        return X(text, fn.ret[0], fn.ret[1], 4, R=R, W=W)


# ---------------------------------------------------------------------------
# Expression generation within a function


class Ctx:
    def __init__(self, fn, objs):
        self.fn = fn
        self.objs = objs           # visible objects: name -> Obj
        self.loops = 0
        self.switches = 0
        self.mult = 1
        self.cost = 0
        self.budget = 0
        self.labels = []           # forward labels that a goto may name
        self.lines = []
        self.indent = 1
        self.label_count = 0
        self.chasers = []          # pointers that walk the lists (Builder.st_chase)


class Builder(Gen):

    def __init__(self, seed, size):
        super().__init__(seed, size)
        scale = {'small': 0.6, 'medium': 1.0, 'large': 1.6}[size]
        self.scale = scale

    # -- lvalues -------------------------------------------------------------

    def scalar_lvalues(self, ctx, for_write):
        """Every simple way to name a scalar object; indexed forms come with
        generated index expressions."""
        out = []
        for o in ctx.objs.values():
            if o.kind == 'scalar':
                if for_write and o.readonly:
                    continue
                out.append(('scalar', o))
            elif o.kind == 'array':
                out.append(('array', o))
            elif o.kind in ('struct', 'sarray'):
                out.append((o.kind, o))
            elif o.kind == 'ptr':
                if for_write and o.readonly:
                    continue
                out.append(('ptr', o))
        return out

    def index_expr(self, ctx, n, depth):
        """An index into n elements, in range by construction."""
        r = self.rng.random()
        if r < 0.3:
            return self.mk_const(self.rng.randint(0, n - 1))
        counters = [o for o in ctx.objs.values() if o.readonly and o.kind == 'scalar'
                    and o.cur[0] >= 0 and o.cur[1] <= n - 1]
        if counters and r < 0.55:
            o = self.pick(counters)
            return self.mk_read(self.obj_lv(o))
        m = 1
        while m * 2 <= n:
            m *= 2
        for _ in range(4):
            try:
                if depth <= 0:
                    scalars = [o for o in ctx.objs.values() if o.kind == 'scalar']
                    need(scalars)
                    e = self.mk_read(self.obj_lv(self.pick(scalars)))
                else:
                    e = self.int_expr(ctx, depth)
                if 0 <= e.lo and e.hi <= n - 1:
                    ix = e
                else:
                    ix = self.mk_bin('&', e, self.mk_const(m - 1))
                # the element size multiplies the index (a muls for odd sizes),
                # and the constant terms hoisted out of it become a displacement
                need(ix.ok_from(2) and fits(ix.lo - ix.hc, ix.hi + ix.hc, 2) and ix.hc <= 200)
                return ix
            except Reject:
                continue
        return self.mk_const(0)

    def obj_lv(self, o):
        if o.scope in ('global', 'static') or o.addr_taken:
            trunc = o.ctype != 'int'
        else:
            trunc = False
        return LV(o.name, o.ctype, o.inv, trunc, o.name, obj=o)

    def member_lv(self, ctx, base_text, stype, loc, R, W, depth):
        mem = self.pick(stype.data_members())
        mname, kind, ctype, cls, dims, sname = mem
        text = '%s.%s' % (base_text, mname) if not base_text.endswith('->') else base_text + mname
        if kind == 'scalar':
            return LV(text, ctype, CLASSES[cls], ctype != 'int', loc, R=R, W=W)
        if kind == 'array':
            ix = self.index_expr(ctx, dims[0], depth)
            # the member's index and the index of the structure are unsequenced
            need(self.unsequenced_ok(X('', 0, 0, 1, R=R, W=W), ix))
            return LV('%s[%s]' % (text, ix.text), ctype, CLASSES[cls], ctype != 'int', loc,
                      R=R | ix.R, W=W | ix.W)
        # nested structure
        st = self.struct_named(sname)
        return self.member_lv(ctx, text, st, loc, R, W, depth)

    def struct_named(self, name):
        for s in self.structs:
            if s.name == name:
                return s
        raise AssertionError(name)

    def pick_lvalue(self, ctx, for_write, depth=1):
        cands = self.scalar_lvalues(ctx, for_write)
        if not cands:
            return None
        kind, o = self.pick(cands)
        if kind == 'scalar':
            return self.obj_lv(o)
        if kind == 'array':
            parts = []
            R, W = frozenset(), frozenset()
            indexes = []
            for n in o.dims:
                ix = self.index_expr(ctx, n, depth)
                parts.append('[%s]' % ix.text)
                R, W = R | ix.R, W | ix.W
                indexes.append(ix)
            # the indexes of a two-dimensional element are unsequenced
            need(self.unsequenced_ok(*indexes) if len(indexes) > 1 else True)
            return LV(o.name + ''.join(parts), o.ctype, o.inv, o.ctype != 'int', o.name, R=R, W=W)
        if kind == 'struct':
            st = self.struct_named(o.sname)
            return self.member_lv(ctx, o.name, st, o.name, frozenset(), frozenset(), depth)
        if kind == 'sarray':
            ix = self.index_expr(ctx, o.dims[0], depth)
            st = self.struct_named(o.sname)
            return self.member_lv(ctx, '%s[%s]' % (o.name, ix.text), st, o.name, ix.R, ix.W, depth)
        # pointer
        if for_write and o.target_readonly:
            return None
        R, W, base = frozenset({o.name}), frozenset(), o.name
        if self.assignable_ptr(o) and self.chance(0.08):
            # the pointer is pointed elsewhere on the way: (q = &x)->m
            cands = [c for c in self.ptr_targets(ctx, o.target, o.window) if c[1] is not o]
            if cands:
                text, src = self.pick(cands)
                base = '(%s)' % self.used_value('%s = %s' % (o.name, text), o.name)
                R = R | ({src.name} if src.kind == 'ptr' else frozenset())
                W = frozenset({o.name})
        # an index must not write the pointer it is added to, nor read it
        # when the pointer is assigned
        ptr = X('', 0, 0, 1, R=R, W=W)
        if o.target[0] == 'struct':
            st = self.struct_named(o.target[1])
            if o.window > 1 and self.chance(0.4):
                ix = self.index_expr(ctx, o.window, depth)
                need(self.unsequenced_ok(ptr, ix))
                return self.member_lv(ctx, '%s[%s]' % (base, ix.text), st, 'MEM', R | ix.R, W | ix.W, depth)
            return self.member_lv(ctx, '%s->' % base, st, 'MEM', R, W, depth)
        ctype, cls = o.target
        if o.window > 1 and self.chance(0.6):
            ix = self.index_expr(ctx, o.window, depth)
            need(self.unsequenced_ok(ptr, ix))
            return LV('%s[%s]' % (base, ix.text), ctype, CLASSES[cls], ctype != 'int', 'MEM',
                      R=R | ix.R, W=W | ix.W)
        return LV('*%s' % base, ctype, CLASSES[cls], ctype != 'int', 'MEM', R=R, W=W)

    # -- integer expressions -------------------------------------------------

    def leaf(self, ctx):
        if self.chance(0.4):
            return self.mk_const(self.const_value())
        for _ in range(3):
            try:
                lv = self.pick_lvalue(ctx, False, depth=0)
                if lv is not None:
                    return self.mk_read(lv)
            except Reject:
                pass
        return self.mk_const(self.const_value())

    def int_expr(self, ctx, depth):
        """A pure-or-effectful int expression; raises Reject after repeated failures."""
        for _ in range(6):
            try:
                return self.int_expr_once(ctx, depth)
            except Reject:
                continue
        return self.leaf(ctx)

    def int_expr_once(self, ctx, depth):
        if depth <= 0 or self.chance(0.2):
            return self.leaf(ctx)
        d = depth - 1
        r = self.rng.random()
        if r < 0.30:
            op = self.pick(['+', '-', '+', '-', '&', '|', '^'])
            return self.mk_bin(op, self.int_expr(ctx, d), self.int_expr(ctx, d))
        if r < 0.38:
            a = self.int_expr(ctx, d)
            if self.chance(0.5):
                c = self.mk_const(self.rng.randint(0, 15))
            else:
                c = self.mk_bin('&', self.int_expr(ctx, d), self.mk_const(15))
            return self.mk_bin(self.pick(['<<', '>>']), a, c)
        if r < 0.46:
            return self.mk_bin('*', self.mul_operand(ctx, d), self.mul_operand(ctx, d))
        if r < 0.53:
            a = self.int_expr(ctx, d)
            b = self.divisor(ctx, d)
            if a.lo < 0 and (b.cval is not None and exact_log2(b.cval) > 0 or self.chance(0.5)):
                a = self.mk_bin('&', a, self.mk_const(self.pick([255, 1023, 32767])))
            try:
                return self.mk_bin(self.pick(['/', '%']), a, b)
            except Reject:
                a = self.mk_bin('&', a, self.mk_const(self.pick([255, 4095])))
                return self.mk_bin(self.pick(['/', '%']), a, b)
        if r < 0.60:
            op = self.pick(['-', '~', '!'])
            a = self.int_expr(ctx, d)
            return {'-': self.mk_neg, '~': self.mk_compl, '!': self.mk_not}[op](a)
        if r < 0.70:
            return self.comparison(ctx, d)
        if r < 0.75:
            return self.mk_logic(self.pick(['&&', '||']), self.test_expr(ctx, d), self.test_expr(ctx, d))
        if r < 0.80:
            return self.mk_cond(self.test_expr(ctx, d), self.int_expr(ctx, d), self.int_expr(ctx, d))
        if r < 0.87:
            return self.effect_expr(ctx, d)
        if r < 0.94:
            return self.call_expr(ctx, d)
        if r < 0.97:
            t = self.pick(['int', 'short', 'char'])
            v = SIZE[t]
            # sizeof gives an unsigned type in C: the cast keeps arithmetic signed
            return X('(int)sizeof(%s)' % t, v, v, 1, cval=v, hc=v)
        return self.mk_comma(self.effect_expr(ctx, d), self.int_expr(ctx, d))

    def mul_operand(self, ctx, d):
        r = self.rng.random()
        if r < 0.25:
            return self.mk_const(self.rng.randint(2, 300))
        e = self.int_expr(ctx, d)
        if fits(e.lo, e.hi, 2) and e.ok[1] and e.cval != 0:
            if r < 0.6:
                return e
        return self.mk_bin('&', e, self.mk_const(self.pick([7, 127, 255, 1023, 32767])))

    def divisor(self, ctx, d):
        if self.chance(0.4):
            return self.mk_const(self.pick([1, 2, 3, 4, 5, 7, 8, 10, 16, 100, 1000, 9999]))
        e = self.int_expr(ctx, d)
        m = self.pick([7, 15, 127, 255])
        return self.mk_bin('+', self.mk_bin('&', e, self.mk_const(m)), self.mk_const(1))

    def comparison(self, ctx, d):
        op = self.pick(['<', '<=', '>', '>=', '==', '!='])
        return self.mk_cmp(op, self.int_expr(ctx, d), self.int_expr(ctx, d))

    def test_expr(self, ctx, depth):
        for _ in range(6):
            try:
                r = self.rng.random()
                if r < 0.1:
                    # an assignment's value tested or compared: if (v = e), if ((v += e) > 3)
                    e = self.effect_expr(ctx, depth)
                    if self.chance(0.5):
                        e = self.mk_cmp(self.pick(['<', '>', '==', '!=']), e, self.int_expr(ctx, depth - 1))
                    need(test_ok(e))
                    return e
                if r < 0.64:
                    return self.comparison(ctx, depth)
                e = self.int_expr(ctx, depth)
                need(test_ok(e))
                return e
            except Reject:
                continue
        return self.mk_cmp('!=', self.mk_const(1), self.mk_const(0))

    def effect_expr(self, ctx, d):
        """An assignment, compound assignment or increment used as a value."""
        lv = self.pick_lvalue(ctx, True, depth=0)
        need(lv is not None)
        r = self.rng.random()
        if r < 0.4:
            e = self.int_expr(ctx, d)
            if not within(convert(e.rng, lv.ctype), lv.cur) or (not lv.trunc and not within(e.rng, TYPE_RANGE[lv.ctype])):
                e = self.mk_bin('&', e, self.mk_const(mask_for(lv.cur)))
            x, _ = self.mk_assign(lv, e, internal=True)
            return x
        if r < 0.7:
            op = self.pick(['+', '-', '&', '|'])
            x, _ = self.mk_compound(lv, op, self.int_expr(ctx, d), internal=True)
            return x
        x, _ = self.mk_incdec(lv, self.pick(['++', '--']), self.chance(0.6), internal=True)
        return x

    def call_expr(self, ctx, d):
        fn = self.callable(ctx)
        need(fn is not None)
        args = [self.arg_expr(ctx, p, d) for p in fn.params]
        x = self.mk_call(fn, args)
        ctx.cost += fn.cost * ctx.mult
        return x

    def callable(self, ctx):
        cands = []
        for fn in self.functions:
            if fn is ctx.fn or fn.kind == 'main':
                continue
            if ctx.fn.kind in ('pure', 'rec') and fn.kind not in ('pure', 'rec'):
                continue
            if fn.cost * ctx.mult + ctx.cost > ctx.budget:
                continue
            cands.append(fn)
        return self.pick(cands) if cands else None

    def arg_expr(self, ctx, p, d):
        """An argument for parameter p, in the parameter's range."""
        if p.kind == 'ptr':
            return self.ptr_value(ctx, p)
        for _ in range(4):
            try:
                e = self.effect_expr(ctx, d) if self.chance(0.1) else self.int_expr(ctx, d)
                need(e.ok[2])
                if p.ctype != 'int':
                    return e      # a char or short parameter takes the low-order part
                if not within(e.rng, p.inv):
                    e = self.mk_bin('&', e, self.mk_const(mask_for(p.inv)))
                return e
            except Reject:
                continue
        return self.mk_const(0)

    # -- pointer values ------------------------------------------------------

    def ptr_targets(self, ctx, target, window, global_only=False):
        """Texts of addresses of objects of the target type with `window`
        valid elements from there on."""
        out = []
        for o in list(ctx.objs.values()):
            if global_only and o.scope not in ('global', 'static'):
                continue
            if target[0] == 'struct':
                if o.kind == 'struct' and o.sname == target[1] and window == 1:
                    out.append(('&' + o.name, o))
                if o.kind == 'sarray' and o.sname == target[1] and o.dims[0] >= window:
                    k = self.rng.randint(0, o.dims[0] - window)
                    out.append(('&%s[%d]' % (o.name, k) if k else o.name, o))
                if o.kind == 'ptr' and o.target == target and o.window >= window and not o.readonly:
                    out.append((o.name, o))
                continue
            ctype, cls = target
            if o.kind == 'scalar' and o.ctype == ctype and o.cls == cls and window == 1 and \
                    (o.memlike and o.scope != 'param'):
                out.append(('&' + o.name, o))
            if o.kind == 'array' and o.ctype == ctype and o.cls == cls and len(o.dims) == 1 \
                    and o.dims[0] >= window:
                k = self.rng.randint(0, o.dims[0] - window)
                out.append(('&%s[%d]' % (o.name, k) if k else o.name, o))
            if o.kind == 'ptr' and o.target == target and o.window >= window and \
                    o.target_readonly == False and not o.readonly:
                out.append((o.name, o))
        return out

    def ptr_value(self, ctx, p):
        via = [q for q in ctx.objs.values() if self.assignable_ptr(q) and q.target == p.target and q is not p]
        via = self.pick(via) if via and self.chance(0.12) else None
        window = max(p.window, via.window) if via else p.window
        cands = self.ptr_targets(ctx, p.target, window, global_only=p.scope == 'global')
        if via:
            cands = [c for c in cands if c[1] is not via]
        need(cands)
        text, o = self.pick(cands)
        R = frozenset({o.name}) if o.kind == 'ptr' else frozenset()
        if via:
            # the value of an assignment passed on: f(q = &x), p = q = &x
            return X(self.used_value('%s = %s' % (via.name, text), via.name), 0, 0, 4,
                     R=R | {via.name}, W=frozenset({via.name}))
        return X(text, 0, 0, 4, R=R)

    @staticmethod
    def assignable_ptr(q):
        """A local pointer that an expression may point elsewhere."""
        return q.kind == 'ptr' and not q.memlike and not q.readonly and not getattr(q, 'fixed', False)

    # -- statements ----------------------------------------------------------

    def emit(self, ctx, text):
        ctx.lines.append('\t' * ctx.indent + text)

    def charge(self, ctx, n=1):
        ctx.cost += n * ctx.mult

    def local_objs(self, ctx):
        return [o for o in ctx.objs.values() if o.kind == 'scalar' and not o.memlike]

    def fixups(self, ctx):
        """Bring every local back inside its invariant range."""
        for o in self.local_objs(ctx):
            if not within(o.cur, o.inv):
                m = mask_for(o.inv)
                self.emit(ctx, '%s &= %d;' % (o.name, m))
                self.charge(ctx)
                o.cur = (0, m) if not (o.cur[0] >= 0 and o.cur[1] <= m) else o.cur
            o.cur = o.inv

    def statement_list(self, ctx, n, depth):
        for _ in range(n):
            if ctx.cost >= ctx.budget:
                break
            self.statement(ctx, depth)

    def statement(self, ctx, depth):
        r = self.rng.random()
        kinds = [('assign', 30), ('print', 8 if ctx.fn.kind in ('impure', 'main') else 0),
                 ('if', 12 if depth > 0 else 0), ('for', 6 if depth > 0 else 0),
                 ('while', 4 if depth > 0 else 0), ('do', 4 if depth > 0 else 0),
                 ('switch', 5 if depth > 0 else 0), ('goto', 3 if depth > 0 else 0),
                 ('break', 4 if (ctx.loops or ctx.switches) else 0),
                 ('continue', 3 if ctx.loops else 0),
                 ('return', 2 if ctx.fn.kind != 'main' else 0),
                 ('block', 3 if depth > 0 else 0), ('call', 6), ('ptr', 4),
                 ('walk', 3 if depth > 0 else 0), ('expr', 6), ('empty', 1),
                 ('chase', 5 if depth > 0 and any(not c.busy for c in ctx.chasers) else 0),
                 ('jump_out', 2 if ctx.labels else 0)]
        total = sum(w for _, w in kinds)
        x = r * total
        for k, w in kinds:
            if x < w:
                break
            x -= w
        for _ in range(4):
            mark = len(ctx.lines)
            saved = [(o, o.cur) for o in self.local_objs(ctx)]
            try:
                getattr(self, 'st_' + k)(ctx, depth)
                return
            except Reject:
                del ctx.lines[mark:]
                for o, c in saved:
                    o.cur = c
        self.emit(ctx, ';')

    def st_empty(self, ctx, depth):
        self.emit(ctx, ';')

    def st_assign(self, ctx, depth):
        lv = self.pick_lvalue(ctx, True)
        need(lv is not None)
        d = self.expr_depth()
        r = self.rng.random()
        if r < 0.55:
            e = self.int_expr(ctx, d)
            if not lv.trunc and not within(e.rng, TYPE_RANGE[lv.ctype]) or \
                    not lv.local and not within(convert(e.rng, lv.ctype), lv.inv):
                e = self.mk_bin('&', e, self.mk_const(mask_for(lv.inv)))
            x, stored = self.mk_assign(lv, e, internal=False)
        elif r < 0.85:
            op = self.pick(['+', '-', '&', '|', '<<', '>>', '*', '/', '%', '+', '-'])
            if op in ('<<', '>>'):
                e = self.mk_const(self.rng.randint(0, 15)) if self.chance(0.5) else \
                    self.mk_bin('&', self.int_expr(ctx, d - 1), self.mk_const(self.pick([3, 7, 15])))
            elif op == '*':
                e = self.mul_operand(ctx, d - 1)
                if not fits_range(lv.cur, 2):
                    self.mask_first(ctx, lv)
            elif op in ('/', '%'):
                e = self.divisor(ctx, d - 1)
                if not fits_range(lv.cur, 2):
                    self.mask_first(ctx, lv)
            else:
                e = self.int_expr(ctx, d)
            x, stored = self.mk_compound(lv, op, e, internal=False)
        else:
            x, stored = self.mk_incdec(lv, self.pick(['++', '--']), self.chance(0.5), internal=False)
        self.emit(ctx, x.text + ';')
        self.charge(ctx)
        self.after_store(ctx, lv, stored)

    def mask_first(self, ctx, lv):
        """Masks lv so that its value fits a word before *=, /= or %=."""
        need(not lv.W)
        m = self.pick([255, 1023, 32767])
        self.emit(ctx, '%s &= %d;' % (lv.text, m))
        if lv.local:
            lv.obj.cur = (0, m) if lv.obj.cur[0] < 0 or lv.obj.cur[1] > m else lv.obj.cur
        else:
            need(lv.ctype == 'int' and within((0, m), lv.inv))
            lv.inv_override = True
            lv.inv = (0, m)

    def after_store(self, ctx, lv, stored):
        if lv.local:
            lv.obj.cur = stored
        elif not within(stored, CLASSES_INV(lv)):
            # a memory object may leave its range only until the next statement
            m = mask_for(CLASSES_INV(lv))
            need(not lv.W)
            self.emit(ctx, '%s &= %d;' % (lv.text, m))

    def expr_depth(self):
        return self.rng.randint(1, 4 if self.size != 'small' else 3)

    def st_expr(self, ctx, depth):
        d = self.expr_depth()
        r = self.rng.random()
        if r < 0.4:
            x = self.mk_comma(self.effect_expr(ctx, d), self.effect_expr(ctx, d))
        elif r < 0.7:
            x = self.mk_cond(self.test_expr(ctx, d), self.effect_expr(ctx, d), self.effect_expr(ctx, d))
        else:
            x = self.effect_expr(ctx, d)
        self.emit(ctx, x.text + ';')
        self.charge(ctx)

    def st_print(self, ctx, depth):
        e = self.int_expr(ctx, self.expr_depth())
        need(e.ok[2])
        self.emit(ctx, 'printf("%%d\\n", %s);' % e.text)
        self.charge(ctx, 3)

    def st_call(self, ctx, depth):
        fn = self.callable(ctx)
        need(fn is not None)
        args = [self.arg_expr(ctx, p, 2) for p in fn.params]
        x = self.mk_call(fn, args)
        if ctx.fn.kind in ('impure', 'main') and self.chance(0.5):
            self.emit(ctx, 'printf("%%d\\n", %s);' % x.text)
        else:
            lv = self.pick_lvalue(ctx, True)
            need(lv is not None)
            e = x
            if not within(convert(e.rng, lv.ctype), lv.inv) or (not lv.trunc and not within(e.rng, TYPE_RANGE[lv.ctype])):
                e = self.mk_bin('&', e, self.mk_const(mask_for(lv.inv)))
            y, stored = self.mk_assign(lv, e, internal=False)
            self.emit(ctx, y.text + ';')
            self.after_store(ctx, lv, stored)
        ctx.cost += fn.cost * ctx.mult
        self.charge(ctx)

    def st_ptr(self, ctx, depth):
        ptrs = [o for o in ctx.objs.values() if o.kind == 'ptr' and not o.readonly
                and not getattr(o, 'fixed', False)]
        need(ptrs)
        p = self.pick(ptrs)
        v = self.ptr_value(ctx, p)
        need(v.text != p.name and p.name not in v.W)
        self.emit(ctx, '%s = %s;' % (p.name, v.text))
        self.charge(ctx)

    def block_body(self, ctx, depth, n):
        ctx.indent += 1
        self.statement_list(ctx, n, depth)
        self.fixups(ctx)
        ctx.indent -= 1

    def n_stmts(self):
        return self.rng.randint(1, max(1, int(4 * self.scale)))

    def st_block(self, ctx, depth):
        self.fixups(ctx)
        self.emit(ctx, '{')
        self.block_body(ctx, depth - 1, self.n_stmts())
        self.emit(ctx, '}')

    def st_if(self, ctx, depth):
        self.fixups(ctx)
        c = self.test_expr(ctx, self.expr_depth())
        self.emit(ctx, 'if (%s) {' % c.text)
        self.charge(ctx)
        self.block_body(ctx, depth - 1, self.n_stmts())
        if self.chance(0.5):
            self.emit(ctx, '} else {')
            self.block_body(ctx, depth - 1, self.n_stmts())
        self.emit(ctx, '}')

    def counter(self, ctx):
        """A free loop counter: a local int not used for anything else."""
        for o in ctx.objs.values():
            if o.kind == 'scalar' and o.readonly and getattr(o, 'counter', False) and not o.busy:
                return o
        raise Reject()

    def loop_body(self, ctx, depth, k, trips, body_range, pre=None):
        k.busy = True
        k.cur = body_range
        saved_mult = ctx.mult
        ctx.mult *= trips
        ctx.loops += 1
        ctx.indent += 1
        if pre:
            self.emit(ctx, pre)
        self.statement_list(ctx, self.n_stmts(), depth - 1)
        self.fixups(ctx)
        ctx.indent -= 1
        ctx.loops -= 1
        ctx.mult = saved_mult
        k.busy = False

    def trips(self, ctx):
        n = self.rng.randint(1, 8)
        need(ctx.mult * n <= 400)
        return n

    def st_for(self, ctx, depth):
        self.fixups(ctx)
        k = self.counter(ctx)
        n = self.trips(ctx)
        r = self.rng.random()
        extra = ''
        if self.chance(0.25):
            saved = ctx.mult
            ctx.mult *= n
            c = self.test_expr(ctx, 2)
            ctx.mult = saved
            need(not c.W)
            extra = ' && %s' % self.paren(c)
        if r < 0.5:
            self.emit(ctx, 'for (%s = 0; %s < %d%s; %s++) {' % (k.name, k.name, n, extra, k.name))
            body = (0, n - 1)
        elif r < 0.75:
            self.emit(ctx, 'for (%s = %d; %s > 0%s; %s--) {' % (k.name, n, k.name, extra, k.name))
            body = (1, n)
        else:
            self.emit(ctx, 'for (%s = 0; %s <= %d%s; %s += 2) {' % (k.name, k.name, 2 * n - 2, extra, k.name))
            body = (0, 2 * n - 2)
        self.loop_body(ctx, depth, k, n, body)
        self.emit(ctx, '}')
        k.cur = k.inv

    def st_while(self, ctx, depth):
        self.fixups(ctx)
        k = self.counter(ctx)
        n = self.trips(ctx)
        self.emit(ctx, '%s = 0;' % k.name)
        if self.chance(0.5):
            self.emit(ctx, 'while (%s++ < %d) {' % (k.name, n))
            self.loop_body(ctx, depth, k, n, (1, n))
        else:
            self.emit(ctx, 'while (%s < %d) {' % (k.name, n))
            self.loop_body(ctx, depth, k, n, (1, n), pre='%s++;' % k.name)
        self.emit(ctx, '}')
        k.cur = k.inv

    def st_do(self, ctx, depth):
        self.fixups(ctx)
        k = self.counter(ctx)
        n = self.trips(ctx)
        self.emit(ctx, '%s = 0;' % k.name)
        self.emit(ctx, 'do {')
        self.loop_body(ctx, depth, k, n, (1, n), pre='%s++;' % k.name)
        self.emit(ctx, '} while (%s < %d);' % (k.name, n))
        k.cur = k.inv

    def st_walk(self, ctx, depth):
        """A pointer stepped through an array of scalars or of structures, in
        the forms old programs use; afterwards it points at the array again."""
        walkers = [o for o in ctx.objs.values() if o.kind == 'ptr' and getattr(o, 'walker', False)]
        need(walkers)
        p = self.pick(walkers)
        arrays = [o for o in ctx.objs.values() if self.walks(p, o)]
        need(arrays)
        a = self.pick(arrays)
        n = a.dims[0]
        need(ctx.mult * n <= 400)
        lv = self.pick_lvalue(ctx, True, depth=0)
        need(lv is not None and lv.local and lv.ctype == 'int' and lv.inv == FULL)
        if p.target[0] == 'struct':
            path = self.pick(self.struct_named(p.target[1]).scalar_paths(self.structs))[0]

            def elem(ptr):
                return '%s->%s' % (ptr if ptr == p.name else '(%s)' % ptr, path)
        else:
            def elem(ptr):
                return '*%s' % (ptr if ptr == p.name else '(%s)' % ptr)
        self.fixups(ctx)
        step = '%s %s= %%s;' % (lv.text, self.pick(['+', '-', '|']))
        q, used = p.name, self.used_value
        r = self.rng.random()
        if r < 0.35:
            cond = '%s != &%s[%d]' % (q, a.name, n) if self.chance(0.5) else '%s < %s + %d' % (q, a.name, n)
            self.emit(ctx, 'for (%s = %s; %s; %s++)' % (q, a.name, cond, q))
            self.emit(ctx, '\t' + step % elem(q))
        elif r < 0.5:
            self.emit(ctx, 'for (%s = %s; %s < &%s[%d]; )' % (q, a.name, q, a.name, n))
            self.emit(ctx, '\t' + step % elem(q + '++'))
        elif r < 0.65:
            self.emit(ctx, '%s = %s;' % (q, a.name))
            self.emit(ctx, 'do')
            self.emit(ctx, '\t' + step % elem(q))
            advance = self.pick(['%s = %s + 1' % (q, q), '%s += 1' % q])
            self.emit(ctx, 'while ((%s) %s %s + %d);' % (used(advance, q), self.pick(['<', '!=']), a.name, n))
        elif r < 0.8:
            self.emit(ctx, '%s = &%s[%d];' % (q, a.name, n))
            self.emit(ctx, 'while (%s != %s)' % (q, a.name))
            back = self.pick(['%s -= 1' % q, '--%s' % q, '%s = %s - 1' % (q, q)])
            self.emit(ctx, '\t' + step % elem(used(back, q)))
        else:
            self.emit(ctx, '%s = %s;' % (q, a.name))
            self.emit(ctx, step % elem(q))
            self.emit(ctx, 'while (%s < &%s[%d])' % (q, a.name, n - 1))
            self.emit(ctx, '\t' + step % elem(used('++' + q, q)))
        self.emit(ctx, '%s = %s;' % (q, a.name))
        self.charge(ctx, n)

    def st_chase(self, ctx, depth):
        """A walk along the links of a list with a pointer that is visible
        only inside it: the assignment c = c->next as the loop's condition,
        compared, chained, as an operand and as an argument."""
        c = self.pick([o for o in ctx.chasers if not o.busy])
        other = [o for o in ctx.chasers if o is not c and o.target == c.target and not o.busy]
        sname = c.target[1]
        bound = self.chain_bound(sname)
        need(ctx.mult * bound <= 400)
        heads = [(h.name, h) for s, h, _ in self.lists if s == sname and h.name in ctx.objs]
        cands = heads if heads and self.chance(0.6) else self.ptr_targets(ctx, c.target, 1)
        need(cands)
        start = self.pick(cands)[0]
        paths = self.struct_named(sname).scalar_paths(self.structs)
        lv = self.pick_lvalue(ctx, True, depth=0)
        if lv is None or not (lv.local and lv.ctype == 'int' and lv.inv == FULL):
            need(ctx.fn.kind in ('impure', 'main'))
            lv = None
        self.fixups(ctx)
        cn, used = c.name, self.used_value
        step = used('%s = %s->next' % (cn, cn), cn)
        seen = c            # the pointer the body reads
        first = None        # the body's first statement, when it advances
        r = self.rng.random()
        if r < 0.2:
            self.emit(ctx, '%s = %s;' % (cn, start))
            head, tail = 'while (%s) {' % step, '}'
        elif r < 0.35:
            head, tail = 'for (%s = %s; %s; %s = %s->next) {' % (cn, start, cn, cn, cn), '}'
        elif r < 0.5:
            self.emit(ctx, '%s = %s;' % (cn, start))
            # != only: kc68 compares pointers with sign, and under the emulator
            # addresses lie above 0x80000000
            head, tail = 'while ((%s) != 0) {' % step, '}'
        elif r < 0.6:
            self.emit(ctx, '%s = %s;' % (cn, start))
            head, tail = 'do {', '} while (%s);' % step
        elif r < 0.72:
            self.emit(ctx, '%s = %s;' % (cn, start))
            head, tail = 'for (;;) {', '}'
            first = 'if ((%s) == 0) break;' % step
        elif r < 0.85 and other:
            seen = other[0]
            self.emit(ctx, '%s = %s;' % (cn, start))
            head, tail = 'while (%s) {' % used('%s = %s' % (seen.name, step), seen.name), '}'
        else:
            head, tail = 'for (%s = %s; %s->next; ) {' % (cn, start, cn), '}'
            nodefns = [f for f in self.functions if f.kind == 'node' and f.params[0].target == c.target
                       and f.cost * ctx.mult * bound + ctx.cost <= ctx.budget]
            if nodefns and lv is not None and self.chance(0.5):
                fn = self.pick(nodefns)
                args = ['(%s)' % step] + [str(self.rng.randint(0, 255)) for _ in fn.params[1:]]
                first = '%s += %s(%s);' % (lv.text, fn.name, ', '.join(args))
                ctx.cost += fn.cost * ctx.mult * bound
            else:
                path = self.pick(paths)[0]
                value = '(%s)->%s' % (step, path)
                first = '%s += %s;' % (lv.text, value) if lv is not None else 'printf("%%d\\n", %s);' % value
        self.emit(ctx, head)
        saved_mult, saved_objs = ctx.mult, dict(ctx.objs)
        ctx.mult *= bound
        ctx.loops += 1
        ctx.indent += 1
        for o in (c, seen):
            o.busy = True
            o.window = 1
            ctx.objs[o.name] = o
        try:
            if first:
                self.emit(ctx, first)
            path = self.pick(paths)[0]
            value = '%s->%s' % (seen.name, path)
            if lv is not None and self.chance(0.7):
                self.emit(ctx, '%s %s= %s;' % (lv.text, self.pick(['+', '-', '|']), value))
            else:
                self.emit(ctx, 'printf("%%d\\n", %s);' % value)
            self.charge(ctx, 2)
            self.statement_list(ctx, self.rng.randint(0, 2), depth - 1)
            self.fixups(ctx)
        finally:
            ctx.indent -= 1
            ctx.loops -= 1
            ctx.mult = saved_mult
            ctx.objs = saved_objs
            c.busy = seen.busy = False
        self.emit(ctx, tail)

    def st_switch(self, ctx, depth):
        self.fixups(ctx)
        e = self.int_expr(ctx, self.expr_depth())
        need(e.ok[2])
        if e.hi - e.lo > 40 or e.lo < 0:
            e = self.mk_bin('&', e, self.mk_const(self.pick([7, 15, 31])))
        values = list(range(max(e.lo, 0), min(e.hi, 40) + 1)) + [self.rng.randint(41, 32767)]
        self.rng.shuffle(values)
        ncase = min(len(values), self.rng.randint(1, 6))
        cases = values[:ncase]
        self.emit(ctx, 'switch (%s) {' % e.text)
        self.charge(ctx)
        ctx.switches += 1
        has_default = self.chance(0.6)
        default_at = self.rng.randint(0, ncase) if has_default else -1
        for i in range(ncase + 1):
            if i == default_at:
                self.emit(ctx, 'default:')
                self.case_body(ctx, depth)
            if i < ncase:
                self.emit(ctx, 'case %s:' % self.const_text(cases[i]))
                if not self.chance(0.25):
                    self.case_body(ctx, depth)
        ctx.switches -= 1
        if ctx.lines[-1].rstrip().endswith(':'):
            self.emit(ctx, '\t;')     # a label needs a statement after it
        self.emit(ctx, '}')

    def case_body(self, ctx, depth):
        ctx.indent += 1
        self.statement_list(ctx, self.rng.randint(0, 3), depth - 1)
        self.fixups(ctx)
        if self.chance(0.6):
            self.emit(ctx, 'break;')
        ctx.indent -= 1

    def st_break(self, ctx, depth):
        self.fixups(ctx)
        c = self.test_expr(ctx, 2)
        self.emit(ctx, 'if (%s) break;' % c.text)

    def st_continue(self, ctx, depth):
        self.fixups(ctx)
        c = self.test_expr(ctx, 2)
        self.emit(ctx, 'if (%s) continue;' % c.text)

    def st_return(self, ctx, depth):
        self.fixups(ctx)
        c = self.test_expr(ctx, 2)
        e = self.return_value(ctx)
        self.emit(ctx, 'if (%s) return %s;' % (c.text, e.text))

    def return_value(self, ctx):
        e = self.int_expr(ctx, self.expr_depth())
        need(e.ok[2])
        if not within(e.rng, ctx.fn.ret):
            e = self.mk_bin('&', e, self.mk_const(mask_for(ctx.fn.ret)))
        return e

    def st_goto(self, ctx, depth):
        self.fixups(ctx)
        ctx.label_count += 1
        name = '%s_L%d' % (ctx.fn.name, ctx.label_count)
        if self.chance(0.5):
            # forward: skip some statements
            c = self.test_expr(ctx, 2)
            self.emit(ctx, 'if (%s) goto %s;' % (c.text, name))
            self.statement_list(ctx, self.rng.randint(1, 3), depth - 1)
            self.fixups(ctx)
            self.emit(ctx, '%s: ;' % name)
            return
        # backward: a loop made of a label and a goto
        k = self.counter(ctx)
        n = self.trips(ctx)
        self.emit(ctx, '%s = 0;' % k.name)
        self.emit(ctx, '%s:' % name)
        k.busy = True
        k.cur = (1, n)
        saved = ctx.mult
        ctx.mult *= n
        self.emit(ctx, '%s++;' % k.name)
        self.statement_list(ctx, self.rng.randint(1, 3), depth - 1)
        self.fixups(ctx)
        ctx.mult = saved
        k.busy = False
        self.emit(ctx, 'if (%s < %d) goto %s;' % (k.name, n, name))
        k.cur = k.inv

    def st_jump_out(self, ctx, depth):
        self.fixups(ctx)
        c = self.test_expr(ctx, 2)
        self.emit(ctx, 'if (%s) goto %s;' % (c.text, ctx.labels[-1]))


def CLASSES_INV(lv):
    return lv.inv


# ---------------------------------------------------------------------------
# Declarations and the program


class ProgramBuilder(Builder):

    def make_structs(self):
        for i in range(self.rng.randint(1, 2)):
            name = 'st%d' % i
            members = []
            for j in range(self.rng.randint(2, 5)):
                r = self.rng.random()
                if r < 0.4:
                    members.append(('m%d' % j, 'scalar', 'int', self.pick(INT_CLASSES), [], None))
                elif r < 0.6:
                    members.append(('m%d' % j, 'scalar', 'char', 'c', [], None))
                elif r < 0.75:
                    members.append(('m%d' % j, 'scalar', 'short', 's', [], None))
                elif r < 0.9:
                    t = self.pick(['int', 'char', 'short'])
                    cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
                    members.append(('m%d' % j, 'array', t, cls, [self.pick([2, 4])], None))
                elif i > 0:
                    members.append(('m%d' % j, 'struct', None, None, [], 'st0'))
                else:
                    members.append(('m%d' % j, 'scalar', 'int', 'F', [], None))
            self.structs.append(StructType(name, members))
        if self.chance(0.75):
            self.structs.append(self.linked_struct('lk%d' % len(self.structs)))

    def linked_struct(self, name):
        """The node of a list: a char and a short member at least, an int or
        a few more, and the link to the next node anywhere among them."""
        kinds = [('scalar', 'char', 'c', []), ('scalar', 'short', 's', [])]
        for _ in range(self.rng.randint(0, 2)):
            r = self.rng.random()
            if r < 0.5:
                kinds.append(('scalar', 'int', self.pick(INT_CLASSES), []))
            elif r < 0.7:
                kinds.append(('scalar', 'char', 'c', []))
            elif r < 0.85:
                kinds.append(('scalar', 'short', 's', []))
            else:
                kinds.append(('array', 'char', 'c', [4]))
        self.rng.shuffle(kinds)
        members = [('m%d' % j, kind, ctype, cls, dims, None) for j, (kind, ctype, cls, dims) in enumerate(kinds)]
        members.insert(self.rng.randint(0, len(members)), ('next', 'link', None, None, [], name))
        return StructType(name, members)

    def struct_decl(self, st):
        lines = ['struct %s {' % st.name]
        for (mname, kind, ctype, cls, dims, sname) in st.members:
            if kind == 'scalar':
                lines.append('\t%s %s;' % (ctype, mname))
            elif kind == 'array':
                lines.append('\t%s %s[%d];' % (ctype, mname, dims[0]))
            elif kind == 'link':
                lines.append('\tstruct %s *%s;' % (sname, mname))
            else:
                lines.append('\tstruct %s %s;' % (sname, mname))
        lines.append('};')
        return lines

    def make_globals(self):
        decls = []
        n = int(self.rng.randint(4, 9) * self.scale)
        objs = []
        for _ in range(n):
            r = self.rng.random()
            name = self.new_name('g')
            if r < 0.35:
                t = self.pick(['int', 'int', 'char', 'short'])
                cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
                o = Obj(name, 'scalar', t, cls)
                if self.chance(0.5):
                    v = self.rng.randint(0, min(CLASSES[cls][1], 32767))
                    if t == 'char':
                        v = self.rng.randint(0, 127)
                    o.init = v
                    decls.append('%s %s = %s;' % (t, name, self.const_text(v)))
                else:
                    o.init = 0
                    decls.append('%s %s;' % (t, name))
            elif r < 0.65:
                t = self.pick(['int', 'char', 'short'])
                cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
                o = Obj(name, 'array', t, cls)
                if self.chance(0.15):
                    o.dims = [4, 4]
                    decls.append('%s %s[4][4];' % (t, name))
                else:
                    n_el = self.pick([4, 8, 8, 16, 5])
                    o.dims = [n_el]
                    if t == 'char' and self.chance(0.3):
                        s = ''.join(self.pick('abcdefghijklmnopqrstuvwxyz') for _ in range(self.rng.randint(1, n_el - 1)))
                        decls.append('char %s[%d] = "%s";' % (name, n_el, s))
                    elif self.chance(0.5):
                        k = self.rng.randint(1, n_el)
                        hi = min(CLASSES[cls][1], 32767 if t != 'char' else 127)
                        vals = [self.const_text(self.rng.randint(0, hi)) for _ in range(k)]
                        size = '' if k == n_el and self.chance(0.5) else str(n_el)
                        decls.append('%s %s[%s] = {%s};' % (t, name, size, ', '.join(vals)))
                    else:
                        decls.append('%s %s[%d];' % (t, name, n_el))
            elif r < 0.8 and self.structs:
                st = self.pick(self.structs)
                if self.chance(0.5):
                    o = Obj(name, 'struct')
                    o.sname = st.name
                    init = self.struct_init(st)
                    decls.append('struct %s %s%s;' % (st.name, name, (' = ' + init) if init else ''))
                else:
                    o = Obj(name, 'sarray')
                    o.sname = st.name
                    o.dims = [self.pick([2, 4])]
                    decls.append('struct %s %s[%d];' % (st.name, name, o.dims[0]))
            else:
                o = self.make_pointer(name, objs, 'global')
                decls.append(o.decl)
            objs.append(o)
        # a pointer into a string literal, read only
        if self.chance(0.5):
            s = ''.join(self.pick('abcdefghijklmnop') for _ in range(self.rng.randint(4, 9)))
            o = Obj(self.new_name('gs'), 'ptr')
            o.target = ('char', 'c')
            o.window = 4
            o.target_readonly = True
            o.readonly = True
            decls.append('char *%s = "%s";' % (o.name, s))
            objs.append(o)
        for st in self.structs:
            if any(m[1] == 'link' for m in st.members):
                self.make_lists(st, objs, decls)
        assert len(objs) == len(decls)
        for o in objs:
            if not hasattr(o, 'target_readonly'):
                o.target_readonly = False
        # pointers without an initializer get their target at the start of
        # main; one without any possible target is not declared
        kept = []
        ctx = Ctx(None, {o.name: o for o in objs})
        for o, decl in zip(objs, decls):
            if o.kind == 'ptr' and not o.readonly and not getattr(o, 'static_init', False):
                cands = self.ptr_targets(ctx, o.target, o.window, global_only=True)
                if not cands and o.window > 1:
                    o.window = 1
                    cands = self.ptr_targets(ctx, o.target, 1, global_only=True)
                cands = [c for c in cands if c[1].kind != 'ptr']
                if not cands:
                    continue
                o.main_init = self.pick(cands)[0]
            kept.append((o, decl))
        self.globals = [o for o, _ in kept]
        self.memlike.update(o.name for o in self.globals)
        return [d for _, d in kept]

    def make_lists(self, st, objs, decls):
        """The lists of a linked structure: an array whose elements main links
        in some order, and nodes linked by their static initializers.  Each
        list has a head pointer that nothing else changes; no code but the
        linking changes a link, so every walk along the links ends."""
        if self.chance(0.8):
            n = self.rng.randint(3, 8)
            arr = Obj(self.new_name('ln'), 'sarray')
            arr.sname = st.name
            arr.dims = [n]
            objs.append(arr)
            decls.append('struct %s %s[%d];' % (st.name, arr.name, n))
            head = self.head_pointer(st, objs, decls, None)
            order = list(range(n))
            self.rng.shuffle(order)
            head.links = (arr.name, n, self.pick(['forward', 'push', 'order']), order)
            self.lists.append((st.name, head, n))
        if self.chance(0.6):
            count = self.rng.randint(1, 4)
            prev = None
            for _ in range(count):
                node = Obj(self.new_name('ls'), 'struct')
                node.sname = st.name
                objs.append(node)
                decls.append('struct %s %s = %s;' % (st.name, node.name, self.node_init(st, prev)))
                prev = node.name
            head = self.head_pointer(st, objs, decls, '&' + prev)
            self.lists.append((st.name, head, count))

    def head_pointer(self, st, objs, decls, init):
        o = Obj(self.new_name('lh'), 'ptr')
        o.target = ('struct', st.name)
        o.window = 1
        o.fixed = True          # no statement points it elsewhere
        o.static_init = True    # main links the list and sets it
        objs.append(o)
        decls.append('struct %s *%s%s;' % (st.name, o.name, ' = ' + init if init else ''))
        return o

    def node_init(self, st, prev):
        """A whole initializer of a node whose link holds &prev (or 0)."""
        items = []
        for (mname, kind, ctype, cls, dims, sname) in st.members:
            hi = 127 if ctype == 'char' else (min(CLASSES[cls][1], 32767) if cls else 0)
            if kind == 'scalar':
                items.append(self.const_text(self.rng.randint(0, hi)))
            elif kind == 'array':
                items.append('{%s}' % ', '.join(str(self.rng.randint(0, hi)) for _ in range(dims[0])))
            else:
                items.append('&' + prev if prev else '0')
        return '{%s}' % ', '.join(items)

    def link_list(self, ctx, head, k):
        """Links an array's elements into the list that head begins, the way
        old programs build them."""
        arr, n, style, order = head.links
        h = head.name
        if style == 'forward':
            self.emit(ctx, 'for (%s = 0; %s < %d; %s++)' % (k, k, n - 1, k))
            self.emit(ctx, '\t%s[%s].next = &%s[%s + 1];' % (arr, k, arr, k))
            self.emit(ctx, '%s = %s;' % (h, self.pick([arr, '&%s[0]' % arr])))
        elif style == 'push':
            self.emit(ctx, '%s = 0;' % h)
            self.emit(ctx, 'for (%s = 0; %s < %d; %s++) {' % (k, k, n, k))
            self.emit(ctx, '\t%s[%s].next = %s;' % (arr, k, h))
            self.emit(ctx, '\t%s = &%s[%s];' % (h, arr, k))
            self.emit(ctx, '}')
        else:
            self.emit(ctx, '%s = &%s[%d];' % (h, arr, order[0]))
            for a, b in zip(order, order[1:]):
                self.emit(ctx, '%s[%d].next = &%s[%d];' % (arr, a, arr, b))

    def struct_init(self, st):
        if not self.chance(0.5):
            return ''
        items = []
        for (mname, kind, ctype, cls, dims, sname) in st.members:
            if kind == 'scalar':
                hi = 127 if ctype == 'char' else min(CLASSES[cls][1], 32767)
                items.append(self.const_text(self.rng.randint(0, hi)))
            elif kind == 'array':
                hi = 127 if ctype == 'char' else min(CLASSES[cls][1], 32767)
                items.append('{%s}' % ', '.join(str(self.rng.randint(0, hi)) for _ in range(dims[0])))
            elif kind == 'link':
                items.append('0')
            else:
                inner = self.struct_init_full(self.struct_named(sname))
                items.append(inner)
            if self.chance(0.2):
                break
        return '{%s}' % ', '.join(items)

    def struct_init_full(self, st):
        items = []
        for (mname, kind, ctype, cls, dims, sname) in st.members:
            if kind in ('scalar', 'link'):
                items.append('0')
            elif kind == 'array':
                items.append('{%s}' % ', '.join('0' for _ in range(dims[0])))
            else:
                items.append(self.struct_init_full(self.struct_named(sname)))
        return '{%s}' % ', '.join(items)

    def make_pointer(self, name, objs, scope):
        r = self.rng.random()
        if r < 0.25 and self.structs:
            st = self.pick(self.structs)
            o = Obj(name, 'ptr', scope=scope)
            o.target = ('struct', st.name)
            o.window = self.pick([1, 1, 2])
            o.decl = 'struct %s *%s;' % (st.name, name)
        else:
            t = self.pick(['int', 'int', 'char', 'short'])
            cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
            o = Obj(name, 'ptr', scope=scope)
            o.target = (t, cls)
            o.window = self.pick([1, 2, 4])
            o.decl = '%s *%s;' % (t, name)
            if scope == 'global' and o.window == 1:
                targets = [g for g in objs if g.kind == 'scalar' and g.ctype == t and g.cls == cls]
                if targets and self.chance(0.7):
                    o.decl = '%s *%s = &%s;' % (t, name, self.pick(targets).name)
                    o.static_init = True
        o.target_readonly = False
        return o

    # -- functions -----------------------------------------------------------

    def make_function(self, idx, kind):
        fn = Func('f%d' % idx, kind)
        nparams = self.rng.randint(0, 4) if kind != 'rec' else self.rng.randint(1, 3)
        params = []
        for j in range(nparams):
            name = self.new_name('p')
            if kind == 'impure' and self.chance(0.2):
                o = self.make_pointer(name, [], 'param')
                o.memlike = False
            else:
                t = self.pick(['int', 'int', 'char', 'short'])
                cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
                o = Obj(name, 'scalar', t, cls, scope='param')
                o.memlike = False
                o.target_readonly = False
            params.append(o)
        if kind == 'rec':
            d = Obj(self.new_name('d'), 'scalar', 'int', None, scope='param')
            d.memlike = False
            fn.depth_max = self.rng.randint(1, 4)
            d.inv = d.cur = (0, fn.depth_max)
            d.readonly = True
            d.target_readonly = False
            fn.depth_param = d
            params.insert(0, d)
        fn.params = params
        fn.ret = CLASSES[self.pick(INT_CLASSES)]
        return fn

    def node_function(self, st):
        """A function that follows the links from the node its parameter
        points at, its parameter stepped by p = p->next: counting, summing,
        searching, marking.  Callable where memory may be read (and written)."""
        fn = Func('nf%d' % len([f for f in self.functions if f.kind == 'node']), 'node')
        p = Obj('p', 'ptr', scope='param')
        p.target = ('struct', st.name)
        p.memlike = False
        p.target_readonly = False
        fn.params = [p]
        bound = self.chain_bound(st.name)
        paths = st.scalar_paths(self.structs)
        path, ctype, cls = self.pick(paths)
        member = CLASSES[cls]
        step = self.used_value('p = p->next', 'p')
        takes_k = False
        r = self.rng.random()
        if r < 0.2:
            body = ['int n;', 'n = 0;', 'while (%s)' % step, '\tn++;', 'return n;']
            fn.ret = (0, bound - 1)
        elif r < 0.4:
            body = ['int s;', 'for (s = 0; p; p = p->next)', '\ts += p->%s;' % path, 'return s;']
            fn.ret = clamp32(bound * min(member[0], 0), bound * max(member[1], 0))
        elif r < 0.55:
            body = ['while (p->next)', '\tp = p->next;', 'return p->%s;' % path]
            fn.ret = member
        elif r < 0.7:
            body = ['for (; p; p = p->next)', '\tif (p->%s == k)' % path, '\t\treturn 1;', 'return 0;']
            fn.ret = (0, 1)
            takes_k = True
        elif r < 0.85:
            body = ['int n;', 'for (n = 0; (%s) != 0 && p->%s > k; n++)' % (step, path), '\t;', 'return n;']
            fn.ret = (0, bound - 1)
            takes_k = True
        else:
            # the member keeps its range: k < 256 changes no bit above the eighth
            paths = [q for q in paths if q[1] != 'int' or within(self.bit_range('^', X('', *CLASSES[q[2]], 4),
                                                                               X('', 0, 255, 4)), CLASSES[q[2]])]
            path = self.pick(paths)[0]
            body = ['int n;', 'n = 0;', 'do', '\tp->%s = p->%s ^ k;' % (path, path),
                    'while (n++, %s);' % step, 'return n;']
            fn.ret = (1, bound)
            fn.writes = True
            takes_k = True
        if takes_k:
            k = Obj('k', 'scalar', 'int', 'B', scope='param')
            k.memlike = False
            k.target_readonly = False
            fn.params.append(k)
        fn.cost = 3 * bound
        self.functions.append(fn)
        decl = '%sstruct %s *p;' % (self.register_word(), st.name)
        return ['%s(%s)' % (fn.name, ', '.join(q.name for q in fn.params)), decl, '{'] + \
            ['\t' + line for line in body] + ['}', '']

    def param_decl_lines(self, fn):
        lines = []
        for p in fn.params:
            if p.kind == 'ptr':
                lines.append(p.decl)
            elif p.ctype == 'int' and self.chance(0.3):
                continue     # undeclared: int by default
            else:
                lines.append('%s %s;' % (p.ctype, p.name))
        return lines

    def make_locals(self, fn):
        objs = []
        decls = []
        n = int(self.rng.randint(2, 6) * self.scale)
        for _ in range(n):
            name = self.new_name('v')
            r = self.rng.random()
            if r < 0.55:
                t = self.pick(['int', 'int', 'char', 'short'])
                cls = {'int': self.pick(INT_CLASSES), 'char': 'lc', 'short': 'ls'}[t]
                o = Obj(name, 'scalar', t, cls, scope='local')
                if t == 'int' and self.chance(0.15) and fn.kind != 'rec':
                    o.addr_taken = True
                    o.memlike = True
                    self.memlike.add(name)
                # C takes no address of a register variable
                reg = not o.addr_taken and self.chance(0.1)
                decls.append(('register ' if reg else '') + '%s %s;' % (t, name))
            elif r < 0.75:
                t = self.pick(['int', 'char', 'short'])
                cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
                o = Obj(name, 'array', t, cls, scope='local')
                o.dims = [self.pick([4, 8])]
                decls.append('%s %s[%d];' % (t, name, o.dims[0]))
                self.memlike.add(name)
            elif r < 0.85 and self.structs:
                st = self.pick(self.structs)
                o = Obj(name, 'struct', scope='local')
                o.sname = st.name
                decls.append('struct %s %s;' % (st.name, name))
                self.memlike.add(name)
            elif fn.kind in ('impure', 'main'):
                o = self.make_pointer(name, [], 'local')
                o.memlike = False
                decls.append(o.decl)
            else:
                continue
            o.target_readonly = getattr(o, 'target_readonly', False)
            objs.append(o)
        # loop counters
        for _ in range(3):
            k = Obj(self.new_name('k'), 'scalar', 'int', None, scope='local')
            k.memlike = False
            k.readonly = True
            k.counter = True
            k.busy = False
            k.inv = k.cur = (0, 17)
            k.target_readonly = False
            objs.append(k)
            decls.append('int %s;' % k.name)
        if fn.kind in ('impure', 'main') and self.chance(0.6):
            t = self.pick(['int', 'char', 'short'])
            cls = {'int': self.pick(INT_CLASSES), 'char': 'c', 'short': 's'}[t]
            w = self.walker((t, cls))
            objs.append(w)
            decls.append('%s%s *%s;' % (self.register_word(), t, w.name))
        tables = [g.sname for g in self.globals if g.kind == 'sarray']
        if fn.kind in ('impure', 'main') and tables and self.chance(0.5):
            sname = self.pick(tables)
            w = self.walker(('struct', sname))
            objs.append(w)
            decls.append('%sstruct %s *%s;' % (self.register_word(), sname, w.name))
        # pointers that walk the lists, visible only inside their walks
        if fn.kind in ('impure', 'main'):
            for sname in sorted({s for s, _, _ in self.lists}):
                if not self.chance(0.85):
                    continue
                names = []
                for _ in range(2):
                    c = Obj(self.new_name('c'), 'ptr', scope='local')
                    c.target = ('struct', sname)
                    c.chaser = True
                    c.fixed = True
                    c.busy = False
                    c.memlike = False
                    c.target_readonly = False
                    objs.append(c)
                    names.append(c.name)
                decls.append('%sstruct %s *%s, *%s;' % (self.register_word(), sname, names[0], names[1]))
        if fn.kind == 'impure' and self.chance(0.3):
            s = Obj(self.new_name('sv'), 'scalar', 'int', self.pick(INT_CLASSES), scope='static')
            s.target_readonly = False
            self.memlike.add(s.name)
            objs.append(s)
            decls.append('static int %s;' % s.name)
        return objs, decls

    def walker(self, target):
        """A local pointer that statements step through an array (of scalars
        or of structures) and point back at its start."""
        w = Obj(self.new_name('w'), 'ptr', scope='local')
        w.target = target
        w.window = 1
        w.walker = True
        w.memlike = False
        w.readonly = True
        w.target_readonly = False
        return w

    def register_word(self):
        """`register ` now and then: kc68 ignores it and chooses by itself."""
        return 'register ' if self.chance(0.3) else ''

    def prologue(self, ctx, locs):
        """Gives every local a value before anything reads it."""
        ready = {}
        for name, o in ctx.objs.items():
            if o.scope in ('global', 'static', 'param'):
                ready[name] = o
        for o in locs:
            if getattr(o, 'counter', False):
                self.emit(ctx, '%s = 0;' % o.name)
        order = list(locs)
        if self.chance(0.1):
            self.rng.shuffle(order)
        # pointers first only rarely, the rest in declaration order
        for o in order:
            if getattr(o, 'counter', False) or o.scope == 'static':
                ready[o.name] = o
                continue
            ctx.objs = dict(ready)
            if o.kind == 'scalar':
                o.cur = o.inv
                lv = self.obj_lv(o)
                e = None
                for _ in range(5):
                    try:
                        e = self.int_expr(ctx, 2)
                        if not within(e.rng, o.inv):
                            e = self.mk_bin('&', e, self.mk_const(mask_for(o.inv)))
                        x, stored = self.mk_assign(lv, e, internal=False)
                        break
                    except Reject:
                        e = None
                if e is None:
                    x, stored = self.mk_assign(lv, self.mk_const(0), internal=False)
                self.emit(ctx, x.text + ';')
                o.cur = stored
            elif o.kind == 'array':
                k = [c for c in locs if getattr(c, 'counter', False)][0]
                hi = mask_for(o.inv) if o.ctype == 'int' else 127
                self.emit(ctx, 'for (%s = 0; %s < %d; %s++)' % (k.name, k.name, o.dims[0], k.name))
                self.emit(ctx, '\t%s[%s] = (%s * %d + %d) & %d;' % (
                    o.name, k.name, k.name, self.rng.randint(1, 99), self.rng.randint(0, 99), hi))
            elif o.kind == 'struct':
                st = self.struct_named(o.sname)
                self.init_struct(ctx, o.name, st, locs)
            elif o.kind == 'ptr':
                if getattr(o, 'walker', False):
                    continue      # given a target below
                ctx.objs = dict(ready)
                cands = self.ptr_targets(ctx, o.target, o.window)
                if not cands:
                    o.window = 1
                    cands = self.ptr_targets(ctx, o.target, 1)
                if not cands:
                    continue       # never initialized: leave it out of the visible objects
                text, _ = self.pick(cands)
                self.emit(ctx, '%s = %s;' % (o.name, text))
            ready[o.name] = o
        ctx.objs = dict(ready)
        # walkers point at something valid too
        for o in locs:
            if getattr(o, 'walker', False):
                cands = [a for a in ctx.objs.values() if self.walks(o, a)]
                if cands:
                    self.emit(ctx, '%s = %s;' % (o.name, cands[0].name))
                    ctx.objs[o.name] = o

    @staticmethod
    def walks(w, a):
        """Whether walker w may step through the array object a."""
        if w.target[0] == 'struct':
            return a.kind == 'sarray' and a.sname == w.target[1]
        return a.kind == 'array' and len(a.dims) == 1 and (a.ctype, a.cls) == w.target

    def init_struct(self, ctx, base, st, locs):
        k = [c for c in locs if getattr(c, 'counter', False)][0]
        for (mname, kind, ctype, cls, dims, sname) in st.members:
            text = '%s.%s' % (base, mname)
            hi = 127 if ctype == 'char' else (mask_for(CLASSES[cls]) if cls else 0)
            if kind == 'scalar':
                self.emit(ctx, '%s = %d;' % (text, self.rng.randint(0, hi)))
            elif kind == 'array':
                self.emit(ctx, 'for (%s = 0; %s < %d; %s++)' % (k.name, k.name, dims[0], k.name))
                self.emit(ctx, '\t%s[%s] = %s + %d;' % (text, k.name, k.name, self.rng.randint(0, min(hi, 100))))
            elif kind == 'link':
                self.emit(ctx, '%s = 0;' % text)
            else:
                self.init_struct(ctx, text, self.struct_named(sname), locs)

    def function_text(self, fn, budget):
        locs, decls = self.make_locals(fn)
        chasers = [o for o in locs if getattr(o, 'chaser', False)]
        locs = [o for o in locs if o not in chasers]
        objs = {}
        for g in self.globals:
            objs[g.name] = g
        if fn.kind in ('pure', 'rec'):
            objs = {}
        for p in fn.params:
            p.cur = p.inv if p.kind == 'scalar' else None
            objs[p.name] = p
        for o in locs:
            objs[o.name] = o
        ctx = Ctx(fn, objs)
        ctx.budget = budget
        ctx.chasers = chasers
        body_start = len(ctx.lines)
        if fn.kind == 'main':
            # global pointers without an initializer get a target first
            for g in self.globals:
                if getattr(g, 'main_init', None):
                    self.emit(ctx, '%s = %s;' % (g.name, g.main_init))
            # and the lists are linked before anything walks them
            k = [o for o in locs if getattr(o, 'counter', False)][0]
            for g in self.globals:
                if getattr(g, 'links', None):
                    self.link_list(ctx, g, k.name)
        self.prologue(ctx, locs)
        if fn.kind == 'rec':
            d = fn.depth_param
            self.emit(ctx, 'if (%s <= 0) return %s;' % (d.name, self.return_value_safe(ctx).text))
            d.cur = (1, fn.depth_max)
        # a forward label at the end of the body, for gotos out of nested statements
        end_label = None
        if self.chance(0.4):
            end_label = '%s_end' % fn.name
            ctx.labels.append(end_label)
        if fn.kind == 'rec':
            self.rec_body(ctx, fn)
        else:
            self.statement_list(ctx, int(self.rng.randint(4, 10) * self.scale), 3)
        self.fixups(ctx)
        if end_label:
            self.emit(ctx, '%s: ;' % end_label)
        if fn.kind == 'main':
            self.final_dump(ctx)
            self.emit(ctx, 'return 0;')
        else:
            self.emit(ctx, 'return %s;' % self.return_value_safe(ctx).text)
        fn.cost = max(1, ctx.cost)
        if fn.kind == 'rec':
            fn.cost = max(1, ctx.cost) * (2 ** (fn.depth_max + 1))
        head = []
        if fn.kind == 'main':
            head.append('main()')
        else:
            head.append('%s%s(%s)' % ('int ' if self.chance(0.3) else '', fn.name,
                                       ', '.join(p.name for p in fn.params)))
            head.extend(self.param_decl_lines(fn))
        return head + ['{'] + ['\t' + d for d in decls] + ctx.lines[body_start:] + ['}', '']

    def return_value_safe(self, ctx):
        for _ in range(5):
            try:
                return self.return_value(ctx)
            except Reject:
                continue
        return self.mk_const(0)

    def rec_body(self, ctx, fn):
        self.statement_list(ctx, self.rng.randint(1, 3), 1)
        self.fixups(ctx)
        d = fn.depth_param
        # The arguments of the calls are unsequenced with each other, within a call
        # and across the two calls of one return: when one writes what another reads
        # or writes, the order would decide the values, so the integer arguments all
        # become 0 (pointer arguments only read, and must stay valid).
        params = fn.params[1:]
        arg_lists = []
        for _ in range(self.rng.randint(1, 2)):
            arg_lists.append([self.arg_expr_safe(ctx, p) for p in params])
        every_arg = [a for args in arg_lists for a in args]
        if len(every_arg) > 1 and not self.unsequenced_ok(*every_arg):
            arg_lists = [[a if p.kind == 'ptr' else self.mk_const(0) for p, a in zip(params, args)]
                         for args in arg_lists]
        calls = ['%s(%s)' % (fn.name, ', '.join(['%s - 1' % d.name] + [a.text for a in args]))
                 for args in arg_lists]
        # the value returned stays inside the function's range
        m = mask_for(fn.ret)
        var = [o for o in ctx.objs.values() if o.kind == 'scalar' and not o.readonly and o.ctype == 'int'
               and o.scope == 'local' and o.inv == FULL]
        expr = ' + '.join('(%s & %d)' % (c, min(m, 1023)) for c in calls)
        self.emit(ctx, 'return (%s) & %d;' % (expr, m))

    def arg_expr_safe(self, ctx, p):
        for _ in range(5):
            try:
                return self.arg_expr(ctx, p, 2)
            except Reject:
                continue
        return self.mk_const(0)

    def final_dump(self, ctx):
        k = [o for o in ctx.objs.values() if getattr(o, 'counter', False)][0]
        for g in self.globals:
            if g.kind == 'scalar':
                self.emit(ctx, 'printf("%%d\\n", %s);' % g.name)
            elif g.kind == 'array':
                if len(g.dims) == 1:
                    self.emit(ctx, 'for (%s = 0; %s < %d; %s++) printf("%%d\\n", %s[%s]);' % (
                        k.name, k.name, g.dims[0], k.name, g.name, k.name))
                else:
                    self.emit(ctx, 'for (%s = 0; %s < 16; %s++) printf("%%d\\n", %s[%s >> 2][%s & 3]);' % (
                        k.name, k.name, k.name, g.name, k.name, k.name))
            elif g.kind in ('struct', 'sarray'):
                st = self.struct_named(g.sname)
                bases = [g.name] if g.kind == 'struct' else ['%s[%d]' % (g.name, i) for i in range(g.dims[0])]
                for b in bases:
                    self.dump_struct(ctx, b, st, k)

    def dump_struct(self, ctx, base, st, k):
        for (mname, kind, ctype, cls, dims, sname) in st.members:
            text = '%s.%s' % (base, mname)
            if kind == 'scalar':
                self.emit(ctx, 'printf("%%d\\n", %s);' % text)
            elif kind == 'array':
                self.emit(ctx, 'for (%s = 0; %s < %d; %s++) printf("%%d\\n", %s[%s]);' % (
                    k.name, k.name, dims[0], k.name, text, k.name))
            elif kind == 'struct':
                self.dump_struct(ctx, text, self.struct_named(sname), k)

    def build(self):
        out = ['/* generated by gen_program.py, seed %d */' % self.seed]
        for i in range(self.rng.randint(0, 3)):
            name = 'K%d' % i
            v = self.rng.randint(0, 300)
            self.defines[name] = v
            out.append('#define %s %d' % (name, v))
        if self.chance(0.5):
            names = ['e%d' % i for i in range(self.rng.randint(1, 4))]
            self.enums = [(n, i) for i, n in enumerate(names)]
            out.append('enum en { %s };' % ', '.join(names))
        self.make_structs()
        for st in self.structs:
            out.extend(self.struct_decl(st))
        out.extend(self.make_globals())
        out.append('')
        for st in self.structs:
            if any(m[1] == 'link' for m in st.members) and self.chance(0.7):
                out.extend(self.node_function(st))
        nfun = max(1, int(self.rng.randint(2, 6) * self.scale))
        budget = {'small': 300, 'medium': 800, 'large': 2000}[self.size]
        for i in range(nfun):
            kind = self.pick(['pure', 'impure', 'impure', 'rec'])
            fn = self.make_function(i, kind)
            text = self.function_text(fn, budget // (4 if kind == 'rec' else 1))
            self.functions.append(fn)
            out.extend(text)
        main = Func('main', 'main')
        out.extend(self.function_text(main, budget * 6))
        return '\n'.join(wrap_lines(out)) + '\n'


def wrap_lines(lines, width=100):
    """Splits long lines at blanks outside string and character constants:
    kc68 reads lines of at most 130 characters."""
    out = []
    for line in lines:
        while len(line) > width and not line.lstrip().startswith('#'):
            cut = -1
            quote = None
            for i, ch in enumerate(line):
                if quote:
                    if ch == '\\':
                        continue
                    if ch == quote:
                        quote = None
                elif ch in '"\'':
                    quote = ch
                elif ch == ' ' and i <= width and i > 8:
                    cut = i
            if cut <= 0:
                break
            indent = len(line) - len(line.lstrip('\t'))
            out.append(line[:cut])
            line = '\t' * (indent + 1) + line[cut + 1:]
        out.append(line)
    return out


def generate(seed, size='medium', sequence_pointer_values=False):
    builder = ProgramBuilder(seed, size)
    builder.sequence_pointer_values = sequence_pointer_values
    return builder.build()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('seed', type=int)
    ap.add_argument('--out', '-o')
    ap.add_argument('--size', choices=['small', 'medium', 'large'], default='medium')
    ap.add_argument('--sequence-pointer-values', action='store_true',
                    help='write every pointer assignment or step whose value is used as (p = e, p): '
                         'the same program, without using such values')
    args = ap.parse_args()
    text = generate(args.seed, args.size, args.sequence_pointer_values)
    if args.out:
        with open(args.out, 'w') as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == '__main__':
    main()
