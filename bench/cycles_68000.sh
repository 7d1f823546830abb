#!/usr/bin/env bash
# The 68000 cycles of the examples, kc68's code beside GCC's.
#
#   bash bench/cycles_68000.sh
#
# Every example of examples/ is built three times and run on hatari's
# cycle-exact 68000 by kc68cc --target=68000 --cycles: compiled by kc68, and
# by m68k-linux-gnu-gcc -m68000 at -O0 and at -O2 (-std=gnu89, no PIC, no
# unwind tables, and the headers of include/ as kc68 has them, so that
# count.c's isspace is a call).  All three are linked with the same run-time of
# runtime/m68000 (printf and the rest, compiled by kc68) and its 32-bit
# division and multiplication routines in place of GCC's library, whose own
# use an instruction the 68000 lacks.  The count runs from the start of main
# to the end of exit, so it includes the run-time's work for the program
# (printf above all).  An example with NAME.in reads it as its input.
#
# GCC's code expects a called function to keep %d2, which kc68's code may
# change, so GCC's calls into the run-time go through a small routine each
# (made here) that keeps %d2; examples/lib/lmul.s, written for kc68's
# convention, is replaced by a jump to __mulsi3 for GCC's code.
#
# Prints a Markdown table: the cycles of each build, the ratios of kc68's
# count to GCC's, and whether each build printed what examples/NAME.out holds
# (factorial.out holds what kc68's 16-bit multiplication prints, which GCC's
# full multiplication does not).  Uses $KC68CC, else build/release/kc68cc,
# else build/test/kc68cc.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kc68cc=${KC68CC:-$root/build/release/kc68cc}
[[ -x $kc68cc ]] || kc68cc=$root/build/test/kc68cc

# The run-time functions the examples' code may call, and a routine for
# each through which every build calls it: it keeps %d2 around the call, as
# GCC's code needs (the return address and %d2 are kept in fixed places, as
# the run-time never calls back into a program), and marks where the run-time
# is entered (gcc_NAME) and left (gcc_NAME_back) for the debugger.
calls="printf fprintf putchar puts getchar isspace strlen strcpy strcmp memcpy memset malloc free exit"
{
  printf '\ttext\n'
  for name in $calls; do
    printf 'gcc_%s:\n\tmov.l\t%%d2,L%%1\n\tmov.l\t(%%a7)+,L%%2\n\tjsr\t%s\n' "$name" "$name"
    printf 'gcc_%s_back:\n\tmov.l\tL%%2,-(%%a7)\n\tmov.l\tL%%1,%%d2\n\trts\n' "$name"
  done
  printf 'lmul:\n\tjmp\t__mulsi3\n'
  printf '\tdata\t2\nL%%1:\n\tspace\t4\nL%%2:\n\tspace\t4\n'
  for name in $calls; do printf '\tglobal\tgcc_%s\n' "$name"; done
  printf '\tglobal\tlmul\n'
} >"$work/calls.s"
# kc68's code calls kc68's own lmul, not the jump to __mulsi3.
sed '/^lmul:/,/^\tjmp/d; /global\tlmul/d' "$work/calls.s" >"$work/calls-kc68.s"
renames=()
for name in $calls; do renames+=(--redefine-sym "$name=gcc_$name"); done

# The debugger reads the cycle counter on entering and on leaving the
# run-time; the counts are told apart by the file of commands each runs.
echo "e CycleCounter" >"$work/enter.ini"
echo "e CycleCounter" >"$work/leave.ini"
for name in $calls; do
  echo "b pc = {gcc_$name} :trace :file $work/enter.ini"
  echo "b pc = {gcc_${name}_back} :trace :file $work/leave.ini"
done >"$work/debugger.ini"
export KC68_RUN_DEBUGGER=$work/debugger.ini KC68_RUN_DEBUGGER_LOG=$work/debugger.log

# Runs one build with the example's input (NAME.in, or none); prints the
# cycles of the whole run, those spent in the run-time, and whether it printed
# what was expected (yes or no).
measure() { # input expected-output object...
  local input=$1 expected=$2 total inside match=no
  shift 2
  "$kc68cc" --target=68000 --cycles "${@:2}" --run "$1" <"$input" >"$work/stdout" \
    2>"$work/stderr"
  total=$(sed -n 's/^\([0-9]*\) cycles$/\1/p' "$work/stderr")
  inside=$(awk '
    /^Reading debugger commands from .*enter\.ini/ { kind = "enter" }
    /^Reading debugger commands from .*leave\.ini/ { kind = "leave" }
    /#[0-9]+ \(dec\)/ && kind != "" {
      match($0, /#[0-9]+/)
      value = substr($0, RSTART + 1, RLENGTH - 1)
      if (kind == "enter") entered = value; else sum += value - entered
      kind = ""
    }
    END { print sum + 0 }' "$KC68_RUN_DEBUGGER_LOG")
  cmp -s "$expected" "$work/stdout" && match=yes
  echo "${total:-0} $inside $match"
}

# The objects of one example as kc68 builds it, with the calls renamed.
kc68_objects() { # example.c [library.s]
  local folder=$work/kc68 source object
  rm -rf "$folder" && mkdir "$folder"
  (cd "$folder" && "$kc68cc" --target=68000 -c "$@") || return 1
  for source in "$@"; do
    object=$folder/$(basename "${source%.*}").o
    m68k-linux-gnu-objcopy "${renames[@]}" "$object" || return 1
    echo "$object"
  done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "?" }'; }

echo "| example | kc68 | gcc -O0 | gcc -O2 | kc68/gcc -O0 | kc68/gcc -O2 | run-time | output |"
echo "|---|---:|---:|---:|---:|---:|---:|---|"
summary=()
for example in "$root"/examples/*.c; do
  name=$(basename "$example" .c)
  expected=${example%.c}.out
  input=/dev/null
  [[ -f ${example%.c}.in ]] && input=${example%.c}.in
  libraries=()
  [[ $name == factorial ]] && libraries=("$root/examples/lib/lmul.s")
  mapfile -t objects < <(kc68_objects "$example" "${libraries[@]}")
  read -r kc68_total kc68_inside kc68_match < <(measure "$input" "$expected" "${objects[@]}" \
    "$work/calls-kc68.s")
  results=()
  for level in O0 O2; do
    object=$work/$name-$level.o
    if m68k-linux-gnu-gcc -m68000 -$level -std=gnu89 -w -fno-pic -fno-pie \
      -fno-asynchronous-unwind-tables -fno-unwind-tables -I "$root/include" \
      -c -o "$object" "$example" &&
      m68k-linux-gnu-objcopy "${renames[@]}" "$object"; then
      results+=("$(measure "$input" "$expected" "$object" "$work/calls.s")")
    else
      results+=("0 0 no")
    fi
  done
  read -r o0_total o0_inside o0_match <<<"${results[0]}"
  read -r o2_total o2_inside o2_match <<<"${results[1]}"
  echo "| $name | $kc68_total | $o0_total | $o2_total | $(ratio "$kc68_total" "$o0_total")" \
    "| $(ratio "$kc68_total" "$o2_total") | $kc68_inside, $o0_inside, $o2_inside" \
    "| $kc68_match, $o0_match, $o2_match |"
  own=$((kc68_total - kc68_inside)) o0_own=$((o0_total - o0_inside)) o2_own=$((o2_total - o2_inside))
  summary+=("| $name | $own | $o0_own | $o2_own | $(ratio $own $o0_own) | $(ratio $own $o2_own) |")
done
echo
echo "The same without the cycles spent in the run-time:"
echo
echo "| example | kc68 | gcc -O0 | gcc -O2 | kc68/gcc -O0 | kc68/gcc -O2 |"
echo "|---|---:|---:|---:|---:|---:|"
printf '%s\n' "${summary[@]}"
