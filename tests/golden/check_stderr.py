#!/usr/bin/env python3
"""Checks the standard error of a golden case that has no NAME.stderr of its own:
it may hold only kc68's diagnostics, and must hold one for every error.

    check_stderr.py STDERR CONSOLE WORK_FOLDER

Every line must belong to a diagnostic, "FILE:LINE:COLUMN: error N: TEXT"
optionally followed by the source line and a caret line, or be one of the
driver's own lines, which begin "kc68: ". There must be as many diagnostics as the
console's summaries count errors (at most 100 for a file, the rest announced by
a "kc68: ... more errors not shown" line), and, where none was left out, every
error number listed in a .lis of the work folder must be among them.
"""

import collections
import os
import re
import sys

HEADER = re.compile(r"^[^\n]*:([1-9][0-9]*):([1-9][0-9]*): error ([0-9]+): .+$")
CARET = re.compile(r"^[ \t]*(\.\.\.)?[ \t]*\^$")
SUMMARY = re.compile(r" -- ([0-9]+) errors found\.")
LISTED = re.compile(r"^ \*\*\* error ([0-9]+)$", re.M)
MAX_SHOWN = 100


def fail(message):
    print("standard error: " + message)
    sys.exit(1)


def main():
    stderr_path, console_path, work = sys.argv[1:4]
    with open(stderr_path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    if lines[-1] != "":
        fail("the last line does not end with a newline")
    lines.pop()
    shown = []
    i = 0
    while i < len(lines):
        line = lines[i]
        header = HEADER.match(line)
        if header:
            shown.append(int(header.group(3)))
            # The source line and its caret, when the file could be read again.
            if i + 2 < len(lines) and CARET.match(lines[i + 2]):
                i += 3
            else:
                i += 1
            continue
        if line.startswith("kc68: "):
            i += 1
            continue
        fail("a line that is no diagnostic: %r" % line)
    with open(console_path, encoding="latin-1") as f:
        counts = [int(n) for n in SUMMARY.findall(f.read())]
    expected = sum(min(n, MAX_SHOWN) for n in counts)
    if len(shown) != expected:
        fail("%d errors shown, where the console counts %s" % (len(shown), counts))
    if any(n > MAX_SHOWN for n in counts):
        return
    listed = collections.Counter()
    for name in os.listdir(work):
        path = os.path.join(work, name)
        if name.endswith(".lis") and os.path.isfile(path):
            with open(path, encoding="latin-1") as f:
                listed.update(int(n) for n in LISTED.findall(f.read()))
    missing = listed - collections.Counter(shown)
    if missing:
        fail("errors listed but not shown: %s" % dict(missing))


main()
