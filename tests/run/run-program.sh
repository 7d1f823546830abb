#!/usr/bin/env bash
# Compiles C programs with kc68 and runs the result under the m68k emulator.
#
#   run-program.sh KC68 PROG.c [MORE.c...]
#
# The sources (and the .h files beside the first one) are copied into a
# scratch folder and compiled there in one kc68 run.  The compilation must
# succeed cleanly: exit status 0, no "DIAG - " message on the console, no
# error in any listing.  The assembly files are then built and run by
# run-one.sh, which compares with the expectations beside PROG.c:
#
#   PROG.out      expected standard output (compared when present)
#   PROG.status   expected exit status (default 0)
#   PROG.flags    options for kc68, on one line (such as -msysv)
#   PROG.gcc      C code compiled by m68k-linux-gnu-gcc -O1 -m68000 and linked in
#
# Exit status: 0 pass, 1 fail, 2 usage, 77 when the m68k tools are missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if (($# < 2)); then
  echo "usage: run-program.sh KC68 PROG.c [MORE.c...]" >&2
  exit 2
fi
kc68=$(realpath "$1")
shift
# The translator of the same build, unless one is named.
export KC68_GAS=${KC68_GAS:-$(dirname "$kc68")/kc68-gas}
first=$(realpath "$1")
dir=$(dirname "$first")
name=$(basename "$first" .c)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for header in "$dir"/*.h; do cp "$header" "$work/"; done
sources=()
for source in "$@"; do
  cp "$source" "$work/"
  sources+=("$(basename "$source")")
done

flags=()
[[ -f $dir/$name.flags ]] && read -ra flags <"$dir/$name.flags"

cd "$work" || exit 2
timeout 60 "$kc68" "${flags[@]}" "${sources[@]}" >console 2>&1
status=$?
fail=0
if ((status != 0)); then
  echo "FAIL: kc68 exit status $status"
  fail=1
fi
if grep -q "DIAG - " console; then
  echo "FAIL: kc68 reported an internal inconsistency"
  fail=1
fi
assembly=()
for source in "${sources[@]}"; do
  base=${source%%.*}
  if [[ ! -f $base.s ]]; then
    echo "FAIL: kc68 wrote no $base.s"
    fail=1
    continue
  fi
  assembly+=("$work/$base.s")
  if [[ -f $base.lis ]] && grep -q '\*\*\* error' "$base.lis"; then
    echo "FAIL: $source has errors:"
    grep -B1 '\*\*\* error' "$base.lis" | head -n 40
    fail=1
  fi
done
if ((fail)); then
  echo "kc68 console:"
  head -n 40 console
  exit 1
fi

options=()
[[ -f $dir/$name.out ]] && options+=(-e "$dir/$name.out")
[[ -f $dir/$name.status ]] && options+=(-x "$(<"$dir/$name.status")")
[[ -f $dir/$name.gcc ]] && options+=(-g "$dir/$name.gcc")
bash "$here/run-one.sh" "${options[@]}" "${assembly[@]}"
