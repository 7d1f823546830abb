#!/usr/bin/env python3
"""Checks the worked examples of the documentation against kc68.

    doc_examples.py KC68 FILE.md...

A documentation page marks its worked examples with comments that do not
show when the page is read:

    <!-- source: NAME.c -->       the code block that follows is NAME.c
    <!-- source: NAME.c -OPT -->  the same, compiled with the kc68 option -OPT
    <!-- expect: NAME.F -->       the code block that follows is the whole of
                                  the file NAME.F that kc68 writes for it
    <!-- expect-part: NAME.F -->  the code block that follows appears in
                                  NAME.F as consecutive whole lines

In an expected block, ^L stands for a form feed.  Each source is compiled
by a kc68 run of its own in a scratch folder.

Exit status: 0 when every example holds, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import tempfile

MARK = re.compile(r"<!-- (source|expect|expect-part): (\S+)((?: -\S+)*) -->\n+```[a-z]*\n(.*?)```",
                  re.S)


def produced(kc68, sources, name):
    """The text of file name written by compiling its source."""
    stem = name.split(".")[0]
    with tempfile.TemporaryDirectory() as work:
        source = stem + ".c"
        text, options = sources[source]
        with open(os.path.join(work, source), "w", encoding="latin-1") as out:
            out.write(text)
        subprocess.run([kc68] + options + [source], cwd=work, stdout=subprocess.DEVNULL,
                       timeout=60, check=False)
        path = os.path.join(work, name)
        if not os.path.exists(path):
            return None
        with open(path, encoding="latin-1") as result:
            return result.read()


def check_page(kc68, page):
    with open(page, encoding="utf-8") as text:
        marks = MARK.findall(text.read())
    sources = {}
    failures = 0
    for kind, name, options, block in marks:
        if kind == "source":
            sources[name] = (block, options.split())
            continue
        if name.split(".")[0] + ".c" not in sources:
            print(f"FAIL {page}: {name} has no source block before it")
            failures += 1
            continue
        expected = block.replace("^L", "\f")
        actual = produced(kc68, sources, name)
        if actual is None:
            print(f"FAIL {page}: kc68 wrote no {name}")
            failures += 1
        elif kind == "expect" and actual != expected:
            failures += 1
            print(f"FAIL {page}: {name} is not what the page shows; kc68 wrote:")
            print(actual)
        elif kind == "expect-part" and "\n" + expected not in "\n" + actual:
            failures += 1
            print(f"FAIL {page}: {name} does not hold the lines the page shows; kc68 wrote:")
            print(actual)
    return failures, len(marks)


def main(argv):
    if len(argv) < 3:
        print("usage: doc_examples.py KC68 FILE.md...", file=sys.stderr)
        return 2
    kc68 = os.path.abspath(argv[1])
    failures = 0
    for page in argv[2:]:
        page_failures, marks = check_page(kc68, page)
        if marks == 0:
            print(f"FAIL {page}: no marked examples")
            page_failures += 1
        failures += page_failures
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
