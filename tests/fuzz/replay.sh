#!/usr/bin/env bash
# Replays one saved fuzzing input through kc68, as the fuzz target compiles it: in a
# scratch folder, under the name input.c. The input passes when kc68 ends within
# 10 seconds with status 0, 2 (an output file could not be written) or 3 (the
# source had errors, as most fuzzing inputs have), within 512 MB of peak memory
# (the sanitizers' own share included), says nothing on standard error but the
# diagnostics of the errors it counts (checked as the golden cases check them, so
# that a sanitizer report, which has no such form, fails the replay), and prints no
# console diagnostic of an internal inconsistency ("DIAG - ") other than the null
# node in gen_expr, and that one only after an error: in a file without errors it
# means that code was dropped from a program that compiled as correct.
#
#   replay.sh KC68 INPUT
set -u
kc68=$1 input=$2
check_stderr=$(cd "$(dirname "$0")/../golden" && pwd)/check_stderr.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$input" "$work/input.c"
cd "$work" || exit 1
python3 -c '
import resource, subprocess, sys
status = subprocess.call(sys.argv[2:])
with open(sys.argv[1], "w") as out:
    print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, file=out)
sys.exit(status)' maxrss.txt timeout 10 "$kc68" input.c >console.txt 2>stderr.txt
status=$?
if [[ $status != 0 && $status != 2 && $status != 3 ]]; then
  echo "kc68 ended with status $status (124: it did not end within 10 seconds)"
  head -n 40 stderr.txt
  exit 1
fi
used=$(<maxrss.txt)
if ((used > 512 * 1024)); then
  echo "kc68 used $used KB of memory at its peak, more than 512 MB"
  exit 1
fi
if grep '^DIAG - ' console.txt | grep -v -x -F 'DIAG - null node in gen_expr.' | head -n 5 | grep .; then
  echo "kc68 reported an internal inconsistency"
  exit 1
fi
errors=$(sed -n 's/^ -- \([0-9]*\) errors found\..*/\1/p' console.txt)
if [[ ${errors:-0} == 0 ]] && grep -m 5 '^DIAG - ' console.txt; then
  echo "kc68 reported an internal inconsistency in a file without errors"
  exit 1
fi
if ! python3 "$check_stderr" stderr.txt console.txt .; then
  echo "kc68 wrote to standard error what is no diagnostic of its errors:"
  head -n 40 stderr.txt
  exit 1
fi
