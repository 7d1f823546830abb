#!/usr/bin/env bash
# Builds a program from kc68 assembly files and runs it under the m68k
# emulator.
#
#   run-one.sh [-e EXPECTED_STDOUT] [-x EXPECTED_STATUS] [-g C_FILE] FILE.s...
#
# Each FILE.s, and the run-time routine runtime/cswitch.s, is translated with
# kc68-gas ($KC68_GAS, or kc68-gas on the PATH) and assembled for a plain 68000 (so an instruction that only
# later processors have is an error, and so is a value truncated to fit its
# field); the objects are linked statically with the m68k C library and
# tests/run/support/support.c (check, report, and the wrapper around main) and,
# with -g, C_FILE, compiled by m68k-linux-gnu-gcc -O1 -m68000 (C code that calls
# kc68 code or is called by it);
# the program runs under qemu-m68k with a time limit.
# It passes when its exit status is EXPECTED_STATUS (default 0) and, with
# -e, its standard output equals the file EXPECTED_STDOUT.
#
# Exit status: 0 pass, 1 fail, 2 usage, 77 when the m68k tools are missing
# (ctest counts that as skipped; scripts/install-test-deps.sh installs them).
# Set KC68_RUN_KEEP=1 to keep the scratch folder and see its name.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
time_limit=${KC68_RUN_TIMEOUT:-10}

expected_stdout=
expected_status=0
gcc_source=
while getopts "e:x:g:" option; do
  case $option in
    e) expected_stdout=$OPTARG ;;
    x) expected_status=$OPTARG ;;
    g) gcc_source=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if (($# == 0)); then
  echo "usage: run-one.sh [-e EXPECTED_STDOUT] [-x EXPECTED_STATUS] [-g C_FILE] FILE.s..." >&2
  exit 2
fi

for tool in m68k-linux-gnu-as m68k-linux-gnu-gcc qemu-m68k; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing; run scripts/install-test-deps.sh"
    exit 77
  fi
done
gas=${KC68_GAS:-kc68-gas}
if ! command -v "$gas" >/dev/null; then
  echo "run-one.sh: no translator $gas; build kc68-gas and set KC68_GAS to its path" >&2
  exit 2
fi

work=$(mktemp -d)
if [[ ${KC68_RUN_KEEP:-} == 1 ]]; then
  echo "scratch folder: $work"
else
  trap 'rm -rf "$work"' EXIT
fi

# Translates and assembles one kc68 file; the assembler's messages name the
# kc68 file, whose line numbers the translation keeps.
assemble() { # source object
  if ! "$gas" -o "$2.gas.s" "$1"; then
    echo "FAIL: $1 does not translate"
    return 1
  fi
  if ! m68k-linux-gnu-as -m68000 --fatal-warnings -o "$2" "$2.gas.s" 2>"$2.log"; then
    echo "FAIL: $1 does not assemble for the 68000:"
    sed "s|$2.gas.s|$1|" "$2.log"
    return 1
  fi
}

objects=()
index=0
for source in "$@" "$root/runtime/cswitch.s"; do
  index=$((index + 1))
  object="$work/$index-$(basename "${source%.s}").o"
  assemble "$source" "$object" || exit 1
  objects+=("$object")
done

if ! m68k-linux-gnu-gcc -c -O1 -Wall -Werror -o "$work/support.o" "$here/support/support.c"; then
  echo "FAIL: support.c does not compile"
  exit 1
fi
if [[ -n $gcc_source ]]; then
  if ! m68k-linux-gnu-gcc -x c -c -O1 -m68000 -Wall -Werror -o "$work/gcc.o" "$gcc_source"; then
    echo "FAIL: $gcc_source does not compile"
    exit 1
  fi
  objects+=("$work/gcc.o")
fi
# The objects carry no note about the stack; without one the linker would
# warn that it makes the stack executable.
if ! m68k-linux-gnu-gcc -static -Wl,--wrap=main -Wl,-z,noexecstack -o "$work/program" \
    "${objects[@]}" "$work/support.o" 2>"$work/link.log"; then
  echo "FAIL: the program does not link:"
  cat "$work/link.log"
  exit 1
fi

timeout "$time_limit" qemu-m68k "$work/program" </dev/null >"$work/stdout" 2>"$work/stderr"
status=$?

fail=0
if ((status == 124)); then
  echo "FAIL: no end within $time_limit seconds"
  fail=1
elif [[ $status != "$expected_status" ]]; then
  echo "FAIL: exit status $status, expected $expected_status"
  fail=1
fi
if [[ -s $work/stderr ]]; then
  echo "standard error:"
  cat "$work/stderr"
fi
if [[ -n $expected_stdout ]]; then
  if ! cmp -s "$expected_stdout" "$work/stdout"; then
    echo "FAIL: standard output differs (expected vs produced):"
    diff -u "$expected_stdout" "$work/stdout" | head -n 60
    fail=1
  fi
elif ((fail)); then
  echo "standard output:"
  head -n 60 "$work/stdout"
fi
exit $fail
