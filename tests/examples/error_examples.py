#!/usr/bin/env python3
"""Checks the examples of the error-number table in docs/errors.md.

    error_examples.py KC68 ERRORS.md

Each row of the table gives an error number, its meaning and a one-line
source file that triggers it, sometimes with the other numbers it also
reports ("(also 8 and 6 ...)").  Every example is compiled by kc68 on its
own, and its listing must report exactly the numbers the row names: the
row's number and the others it mentions, nothing else; and standard error
must show the same numbers, each at line 1 of example.c.  A row without an
example (an unused number) is skipped.

Exit status: 0 when every example holds, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import tempfile

ROW = re.compile(r"^\| (\d+) \| (.*) \| (.*) \|$")
ALSO = re.compile(r"\(also ([0-9, and]+)")


def expected_numbers(number, example_column):
    numbers = {number}
    also = ALSO.search(example_column)
    if also:
        numbers |= {int(n) for n in re.findall(r"\d+", also.group(1))}
    return numbers


def listed_numbers(listing):
    return {int(n) for n in re.findall(r"^ \*\*\* error (\d+)$", listing, re.M)}


def shown_numbers(stderr):
    return {int(n) for n in re.findall(r"^example\.c:1:[1-9][0-9]*: error (\d+): ", stderr,
                                       re.M)}


def main(argv):
    if len(argv) != 3:
        print("usage: error_examples.py KC68 ERRORS.md", file=sys.stderr)
        return 2
    kc68 = os.path.abspath(argv[1])
    with open(argv[2], encoding="utf-8") as table:
        rows = [ROW.match(line.rstrip("\n")) for line in table]
    failures = 0
    checked = 0
    for row in filter(None, rows):
        number = int(row.group(1))
        example = re.match(r"`([^`]+)`", row.group(3))
        if not example:
            continue
        checked += 1
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "example.c"), "w", encoding="latin-1") as source:
                source.write(example.group(1) + "\n")
            run = subprocess.run([kc68, "example.c"], cwd=work, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, timeout=60, check=False,
                                 encoding="latin-1")
            with open(os.path.join(work, "example.lis"), encoding="latin-1") as listing:
                found = listed_numbers(listing.read())
        wanted = expected_numbers(number, row.group(3))
        if found != wanted:
            failures += 1
            print(f"FAIL error {number}: {example.group(1)!r} reports "
                  f"{sorted(found)}, the table says {sorted(wanted)}")
        shown = shown_numbers(run.stderr)
        if shown != found:
            failures += 1
            print(f"FAIL error {number}: {example.group(1)!r} shows {sorted(shown)} on "
                  f"standard error, where the listing has {sorted(found)}:\n{run.stderr}")
    if checked == 0:
        print("FAIL: no examples found in the table")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
