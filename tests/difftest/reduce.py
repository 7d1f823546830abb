#!/usr/bin/env python3
"""Cuts a disagreeing program down while it still disagrees.

    reduce.py IN.c OUT.c

Removes whole statements and whole blocks (a brace-enclosed body together
with its if, loop, switch or function head), the largest first, and keeps a
removal when the smaller program is still a disagreement:

* the host build (gcc -std=gnu89 -fwrapv) runs and exits with status 0;
* the same program is free of undefined behaviour and of reads of
  uninitialized automatic variables that reach the output: gcc's undefined
  behaviour and address sanitizers, and clang's memory sanitizer when clang has
  it, must be silent and print the same lines, as must a -O2 build whose locals
  start at zero;
* kc68 (build/release/kc68, or $KC68) compiles it without an error or a
  diagnostic, and its program under the emulator prints something else, ends
  with another status, or does not assemble.

Passes repeat until none removes anything; OUT.c holds the best program so far
after every pass. The result still needs a look: a removal can leave a program
that stays inside these checks but outside the generator's other rules (a
value that no longer fits 16 bits, say), which is a disagreement by design.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
KC68 = os.environ.get('KC68', os.path.join(ROOT, 'build', 'release', 'kc68'))
RUN_ONE = os.path.join(ROOT, 'tests', 'run', 'run-one.sh')
HOST = ['-std=gnu89', '-fwrapv', '-w', '-include', 'stdio.h']


def run(cmd, cwd, timeout=30, env=None):
    try:
        return subprocess.run(cmd, cwd=cwd, capture_output=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None


def host_output(work, cc, options):
    built = run([cc] + HOST + options + ['-o', 'host', 'p.c'], work)
    if built is None or built.returncode != 0:
        return None
    ran = run(['./host'], work, timeout=10)
    if ran is None or ran.returncode != 0 or ran.stderr:
        return None
    return ran.stdout


def has_memory_sanitizer():
    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, 'p.c'), 'w') as f:
            f.write('main() { return 0; }\n')
        return host_output(work, 'clang', ['-fsanitize=memory']) is not None
    except OSError:
        return False
    finally:
        shutil.rmtree(work, ignore_errors=True)


def kc68_disagrees(work, expected):
    compiled = run([KC68, 'p.c'], work, timeout=60)
    if compiled is None or compiled.returncode != 0 or b'DIAG - ' in compiled.stdout:
        return False
    with open(os.path.join(work, 'p.lis'), 'rb') as f:
        if b'*** error' in f.read():
            return False
    # run-one.sh translates with the kc68-gas of the same build.
    gas = os.environ.get('KC68_GAS', os.path.join(os.path.dirname(KC68), 'kc68-gas'))
    env = dict(os.environ, KC68_RUN_KEEP='1', KC68_GAS=gas)
    ran = run(['bash', RUN_ONE, 'p.s'], work, timeout=60, env=env)
    if ran is None:
        return False
    report = ran.stdout.decode(errors='replace')
    scratch = None
    for line in report.splitlines():
        if line.startswith('scratch folder: '):
            scratch = line.split(': ', 1)[1]
    produced = None
    if scratch is not None:
        path = os.path.join(scratch, 'stdout')
        if os.path.exists(path):
            with open(path, 'rb') as f:
                produced = f.read()
        shutil.rmtree(scratch, ignore_errors=True)
    return ran.returncode != 0 or produced != expected


def disagrees(text, msan):
    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, 'p.c'), 'w') as f:
            f.write(text)
        expected = host_output(work, 'gcc', ['-O0'])
        if expected is None or not kc68_disagrees(work, expected):
            return False
        checks = [('gcc', ['-O1', '-fsanitize=undefined,address', '-fno-sanitize-recover=all']),
                  ('gcc', ['-O2', '-ftrivial-auto-var-init=zero'])]
        if msan:
            checks.append(('clang', ['-O0', '-fsanitize=memory,undefined',
                                     '-fno-sanitize-recover=all', '-fsanitize-memory-param-retval']))
        return all(host_output(work, cc, options) == expected for cc, options in checks)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def statements(lines):
    """Groups the lines into statements: (first, last) line numbers. A
    statement ends where its parentheses balance and the line ends with ; { }
    : or ) (the head of an if or loop without braces)."""
    spans = []
    first = 0
    while first < len(lines):
        last = first
        depth = 0
        while True:
            text = lines[last]
            depth += text.count('(') - text.count(')')
            s = text.strip()
            if depth <= 0 and (s == '' or s[-1] in ';{}:)' or s.startswith(('/*', '#'))):
                break
            if last + 1 == len(lines):
                break
            last += 1
        spans.append((first, last))
        first = last + 1
    return spans


def candidates(lines):
    """Whole blocks and single statements, the largest first."""
    found = []
    opened = []
    for first, last in statements(lines):
        s = ''.join(lines[first:last + 1]).strip()
        if s.startswith('}') and opened:
            found.append((opened.pop(), last))
            if s.endswith('{'):
                opened.append(first)  # } else {
        elif s.endswith('{'):
            opened.append(first)
        elif s:
            found.append((first, last))
    found.sort(key=lambda span: span[0] - span[1])
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().split('\n\n')[1], file=sys.stderr)
        return 2
    source, result = sys.argv[1], sys.argv[2]
    msan = has_memory_sanitizer()
    with open(source) as f:
        lines = f.read().splitlines(True)
    if not disagrees(''.join(lines), msan):
        print('reduce: %s does not disagree (or breaks a host check)' % source, file=sys.stderr)
        return 1
    progress = True
    while progress:
        progress = False
        removed = set()
        for first, last in candidates(lines):
            span = range(first, last + 1)
            if any(n in removed for n in span):
                continue
            trial = [text for n, text in enumerate(lines) if n not in removed and n not in span]
            if disagrees(''.join(trial), msan):
                removed.update(span)
                progress = True
        lines = [text for n, text in enumerate(lines) if n not in removed]
        with open(result, 'w') as f:
            f.write(''.join(lines))
        print('reduce: %d lines' % len(lines), flush=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
