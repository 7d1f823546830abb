#!/usr/bin/env bash
# --cycles counts the 68000's cycles: two programs that differ only in the
# number of rounds of a loop (1000 and 3000) must differ by exactly 2000
# times the round's cost, 18 cycles on a 68000 (subq.l #1,%d0 takes 8, a
# taken bne.s 10), and each prints its count alone on a line of standard
# error.  Then a breakpoint on every putchar of examples/queens.c, whose
# debugger messages come between the program's texts, must change neither
# the output nor the count.
#
#   cycles.sh KC68CC
#
# Exit status: 0 pass, 1 fail, 77 when hatari or the m68k binutils are
# missing.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
kc68cc=$1
for tool in m68k-linux-gnu-as m68k-linux-gnu-ld hatari; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing; run scripts/install-test-deps.sh"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

counts=()
for rounds in 1000 3000; do
  cat >"$work/loop$rounds.s" <<PROGRAM
	text
main:
	mov.l	&$rounds,%d0
L%1:
	sub.l	&1,%d0
	bne	L%1
	rts
	global	main
PROGRAM
  "$kc68cc" --target=68000 --cycles --run "$work/loop$rounds.s" </dev/null \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
  if ((status != 0)) || ! grep -Eqx '[0-9]+ cycles' "$work/stderr" ||
    (($(wc -l <"$work/stderr") != 1)); then
    echo "FAIL: the run of $rounds rounds ended with status $status and printed:"
    cat "$work/stdout" "$work/stderr"
    exit 1
  fi
  counts+=("$(cut -d' ' -f1 "$work/stderr")")
done
difference=$((counts[1] - counts[0]))
if ((difference != 2000 * 18)); then
  echo "FAIL: ${counts[0]} and ${counts[1]} cycles differ by $difference, not $((2000 * 18))"
  exit 1
fi

queens=$root/examples/queens.c
"$kc68cc" --target=68000 --cycles --run "$queens" </dev/null >"$work/plain" 2>"$work/plain.count"
echo 'b pc = {putchar} :trace' >"$work/debugger.ini"
KC68_RUN_DEBUGGER=$work/debugger.ini "$kc68cc" --target=68000 --cycles --run "$queens" \
  </dev/null >"$work/watched" 2>"$work/watched.count"
for run in plain watched; do
  if ! cmp -s "$work/$run" "${queens%.c}.out"; then
    echo "FAIL: queens.c ($run run) printed:"
    cat "$work/$run"
    exit 1
  fi
done
if ! cmp -s "$work/plain.count" "$work/watched.count"; then
  echo "FAIL: the breakpoints changed the count: $(<"$work/plain.count"), $(<"$work/watched.count")"
  exit 1
fi
echo "${counts[0]} and ${counts[1]} cycles; queens.c $(<"$work/plain.count")"
