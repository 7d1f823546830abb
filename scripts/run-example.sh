#!/usr/bin/env bash
# Builds a program with kc68cc and runs it on an emulated 68000.
#
#   scripts/run-example.sh [--check] [--kc68cc PATH] PROGRAM.c [MORE.c...] [FILE.s...]
#
# kc68cc compiles the C files (with kc68), translates and assembles them and any
# hand-written FILE.s in kc68's syntax, links them with the run-time routine and
# the m68k C library, and runs the program under qemu-m68k (kc68cc --run). The
# program reads PROGRAM.in beside PROGRAM.c as its standard input when there is
# one, and nothing otherwise.
#
#   --check        compare the program's standard output with PROGRAM.out
#   --kc68cc PATH  the driver to use; otherwise $KC68CC, then build/release/kc68cc,
#                  build/test/kc68cc, then kc68cc on the PATH
#
# The program is expected to end with exit status 0, as every example does.
# Exit status: 0 when the program ran (and, with --check, printed what
# PROGRAM.out holds), 1 when a step failed, 2 for a usage error, 77 when the
# m68k tools are missing (scripts/install-test-deps.sh installs them).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: run-example.sh [--check] [--kc68cc PATH] PROGRAM.c [MORE.c...] [FILE.s...]" >&2
  exit 2
}

check=0
driver=${KC68CC:-}
while (($# > 0)); do
  case $1 in
    --check) check=1 ;;
    --kc68cc)
      (($# >= 2)) || usage
      driver=$2
      shift
      ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
(($# > 0)) || usage

if [[ -z $driver ]]; then
  for candidate in "$root/build/release/kc68cc" "$root/build/test/kc68cc" "$(command -v kc68cc)"; do
    if [[ -n $candidate && -x $candidate ]]; then
      driver=$candidate
      break
    fi
  done
fi
if [[ -z $driver || ! -x $driver ]]; then
  echo "run-example: no kc68cc found; build it with:" >&2
  echo "  cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
for tool in m68k-linux-gnu-as m68k-linux-gnu-gcc qemu-m68k; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing; run scripts/install-test-deps.sh"
    exit 77
  fi
done

program=$1
shift
for file in "$program" "$@"; do
  case $file in
    *.c | *.s) [[ -f $file ]] || { echo "run-example: no file $file" >&2; exit 1; } ;;
    *) usage ;;
  esac
done
[[ $program == *.c ]] || usage
input=/dev/null
[[ -f ${program%.c}.in ]] && input=${program%.c}.in
expected=${program%.c}.out
if ((check)) && [[ ! -f $expected ]]; then
  echo "run-example: --check needs $expected" >&2
  exit 1
fi

if ((!check)); then
  timeout 60 "$driver" "$@" --run "$program" <"$input"
  exit
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 60 "$driver" "$@" --run "$program" <"$input" >"$work/stdout"
status=$?
if ((status != 0)); then
  echo "run-example: exit status $status (124: no end within 60 seconds)" >&2
  exit 1
fi
if ! cmp -s "$expected" "$work/stdout"; then
  echo "run-example: standard output differs (expected vs produced):" >&2
  diff -u "$expected" "$work/stdout" | head -n 60 >&2
  exit 1
fi
cat "$work/stdout"
