#!/usr/bin/env bash
# Checks that assembly files in kc68's syntax translate with kc68-gas ($KC68_GAS,
# or kc68-gas on the PATH) and assemble for a plain 68000 with
# m68k-linux-gnu-as -m68000.
#
#   assemble.sh [--kc68 PATH] FILE.s|FILE.c|FOLDER...
#
# A FILE.s is taken as it is.  The FILE.c arguments are compiled first, all
# in one kc68 run in a scratch folder (with the .h files beside the first of
# them), and the .s files kc68 writes are checked.  A FOLDER is a folder of
# golden cases (tests/golden/<subsystem>): every *.s in it is checked, and
# belongs to the case NAME of its name up to the first dot (NAME.s,
# NAME.expect.F.s).  When NAME.console reports errors in the source, the
# file is only translated: the translator must read every line kc68 writes,
# but the assembly of a faulty source may be faulty too (a name defined
# twice is a label defined twice).  An empty .s is a valid assembly file.
#
# Exit status: 0 when every file assembles, 1 when one does not (each is
# named with the assembler's messages), 2 for a usage error or a missing
# translator, 77 when the m68k assembler is missing.
set -u

kc68=
if [[ ${1:-} == --kc68 ]]; then
  kc68=$(realpath "$2")
  shift 2
fi
if (($# == 0)); then
  echo "usage: assemble.sh [--kc68 PATH] FILE.s|FILE.c|FOLDER..." >&2
  exit 2
fi
if ! command -v m68k-linux-gnu-as >/dev/null; then
  echo "skipped: m68k-linux-gnu-as is missing; run scripts/install-test-deps.sh"
  exit 77
fi
translator=${KC68_GAS:-kc68-gas}
if ! command -v "$translator" >/dev/null; then
  echo "assemble.sh: no translator $translator; build kc68-gas and set KC68_GAS to its path" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob

files=()
translate_only=()
sources=()
for argument in "$@"; do
  if [[ -d $argument ]]; then
    for file in "$argument"/*.s; do
      name=$(basename "$file")
      console=$argument/${name%%.*}.console
      if [[ -f $console ]] && grep -Eq -- '-- [1-9][0-9]* errors found' "$console"; then
        translate_only+=("$file")
      else
        files+=("$file")
      fi
    done
  elif [[ $argument == *.c ]]; then
    sources+=("$(realpath "$argument")")
  else
    files+=("$argument")
  fi
done

fail=0
if ((${#sources[@]} > 0)); then
  if [[ -z $kc68 ]]; then
    echo "assemble.sh: C files need --kc68 PATH" >&2
    exit 2
  fi
  mkdir "$work/compile"
  for header in "$(dirname "${sources[0]}")"/*.h; do cp "$header" "$work/compile/"; done
  names=()
  for source in "${sources[@]}"; do
    cp "$source" "$work/compile/"
    names+=("$(basename "$source")")
  done
  (cd "$work/compile" && "$kc68" "${names[@]}" >console 2>&1)
  for name in "${names[@]}"; do
    if [[ -f $work/compile/${name%%.*}.s ]]; then
      files+=("$work/compile/${name%%.*}.s")
    else
      echo "FAIL: kc68 wrote no assembly file for $name"
      fail=1
    fi
  done
fi

checked=0
for file in "${translate_only[@]}"; do
  checked=$((checked + 1))
  if ! "$translator" -o "$work/$checked.gas.s" "$file" 2>"$work/log"; then
    echo "FAIL: $file does not translate:"
    cat "$work/log"
    fail=1
  fi
done
for file in "${files[@]}"; do
  checked=$((checked + 1))
  gas=$work/$checked.gas.s
  if ! "$translator" -o "$gas" "$file" 2>"$work/log"; then
    echo "FAIL: $file does not translate:"
    cat "$work/log"
    fail=1
  elif ! m68k-linux-gnu-as -m68000 --fatal-warnings -o "$work/$checked.o" "$gas" 2>"$work/log"; then
    echo "FAIL: $file does not assemble for the 68000:"
    sed "s|$gas|$file|" "$work/log" | head -n 20
    fail=1
  fi
done
if ((checked == 0 && fail == 0)); then
  echo "FAIL: no assembly file to check"
  exit 1
fi
exit $fail
