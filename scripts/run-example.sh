#!/usr/bin/env bash
# Compiles a program with kc68 and runs it on an emulated 68000.
#
#   scripts/run-example.sh [--check] [--kc68 PATH] PROGRAM.c [MORE.c...] [FILE.s...]
#
# The C files (and the .h files beside the first one) are copied into a
# scratch folder and compiled there in one kc68 run; the compilation must be
# clean: exit status 0, no error in any listing, no "DIAG - " message.  The
# assembly kc68 wrote, and any hand-written FILE.s in kc68's syntax named on
# the command line, then go through tests/run/run-one.sh: translated by
# kc68-gas, assembled with m68k-linux-gnu-as -m68000, linked with
# runtime/cswitch.s and the m68k C library by m68k-linux-gnu-gcc -static,
# and run under qemu-m68k.  The program's standard output is printed here.
#
#   --check      compare the output with PROGRAM.out beside PROGRAM.c
#   --kc68 PATH  the compiler to use; otherwise $KC68, then build/release/kc68,
#                build/test/kc68, then kc68 on the PATH
#
# The program is expected to end with exit status 0, as every example does.
# Exit status: 0 when the program ran (and, with --check, printed what
# PROGRAM.out holds), 1 when a step failed, 2 for a usage error, 77 when the
# m68k tools are missing (scripts/install-test-deps.sh installs them).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: run-example.sh [--check] [--kc68 PATH] PROGRAM.c [MORE.c...] [FILE.s...]" >&2
  exit 2
}

check=0
kc68=${KC68:-}
while (($# > 0)); do
  case $1 in
    --check) check=1 ;;
    --kc68)
      (($# >= 2)) || usage
      kc68=$2
      shift
      ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
(($# > 0)) || usage

if [[ -z $kc68 ]]; then
  for candidate in "$root/build/release/kc68" "$root/build/test/kc68" "$(command -v kc68)"; do
    if [[ -n $candidate && -x $candidate ]]; then
      kc68=$candidate
      break
    fi
  done
fi
if [[ -z $kc68 || ! -x $kc68 ]]; then
  echo "run-example: no kc68 found; build it with:" >&2
  echo "  cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
kc68=$(realpath "$kc68")
export KC68_GAS=${KC68_GAS:-$(dirname "$kc68")/kc68-gas}

sources=()
assembly=()
for file in "$@"; do
  if [[ ! -f $file ]]; then
    echo "run-example: no file $file" >&2
    exit 1
  fi
  case $file in
    *.c) sources+=("$(realpath "$file")") ;;
    *.s) assembly+=("$(realpath "$file")") ;;
    *) usage ;;
  esac
done
((${#sources[@]} > 0)) || usage
first=${sources[0]}
expected=${first%.c}.out
if ((check)) && [[ ! -f $expected ]]; then
  echo "run-example: --check needs $expected" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for header in "$(dirname "$first")"/*.h; do cp "$header" "$work/"; done
names=()
compiled=()
for source in "${sources[@]}"; do
  cp "$source" "$work/"
  names+=("$(basename "$source")")
done

# The compilation.  kc68 writes NAME.s and NAME.lis beside each source and
# its summary on the console; the console is shown only when something is
# wrong.
cd "$work" || exit 1
"$kc68" "${names[@]}" >console 2>&1
status=$?
fail=0
if ((status != 0)); then
  echo "run-example: kc68 ended with exit status $status" >&2
  fail=1
fi
if grep -q "DIAG - " console; then
  echo "run-example: kc68 reported an internal inconsistency" >&2
  fail=1
fi
for name in "${names[@]}"; do
  base=${name%%.*}
  if [[ ! -f $base.s ]]; then
    echo "run-example: kc68 wrote no $base.s" >&2
    fail=1
    continue
  fi
  compiled+=("$work/$base.s")
  if grep -q '^ \*\*\* error' "$base.lis"; then
    echo "run-example: $name has errors (each listed below its line):" >&2
    grep -B1 '^ \*\*\* error' "$base.lis" | head -n 40 >&2
    fail=1
  fi
done
if ((fail)); then
  echo "kc68 console:" >&2
  head -n 40 console >&2
  exit 1
fi

# Translation, assembly, linking and the run.  run-one.sh keeps its scratch
# folder when asked, so that the program's output can be printed from it.
options=()
((check)) && options+=(-e "$expected")
report=$(KC68_RUN_KEEP=1 bash "$root/tests/run/run-one.sh" "${options[@]}" \
  "${compiled[@]}" "${assembly[@]}")
status=$?
scratch=$(sed -n 's/^scratch folder: //p' <<<"$report")
if [[ -n $scratch && -d $scratch ]]; then
  [[ -f $scratch/stdout ]] && cat "$scratch/stdout"
  rm -rf "$scratch"
fi
sed '/^scratch folder: /d' <<<"$report" >&2
exit $status
