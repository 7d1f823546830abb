#!/usr/bin/env bash
# Builds a program for a bare 68000 and runs it on hatari's cycle-exact
# 68000 (an Atari ST whose ROM is the program itself).
#
#   scripts/run-68000.sh [--cycles] FILE... [-- ARG...]
#   scripts/run-68000.sh --make-runtime ARCHIVE
#
# FILE... are the program's C files, hand-written assembly files in kc68's
# syntax (.s) and objects made by other tools for the 68000 (.o), at least
# one.  The C files (and the .h files beside
# the first one) are compiled in one kc68 run, which must be clean (exit
# status 0, no error in any listing, no "DIAG - " message).  Every kc68
# assembly file is translated by kc68-gas ($KC68_GAS, or kc68-gas on the PATH) and assembled with
# m68k-linux-gnu-as -m68000; m68k-linux-gnu-ld links the objects with the
# run-time's archive by runtime/m68000/rom.ld (no C library, no libgcc), and
# objcopy makes the 192 KB ROM image.  The standard input of this script,
# unless it is a terminal, and the ARGs (after argv[0], the name of the first
# file given) are placed in the image for getchar and main.
#
# The program's standard output and standard error come out here, and its
# exit status is this script's.  An exception of the 68000 is reported on
# standard error and ends the run with status 128 + its vector number.
#
#   --cycles        print on standard error, after the run, the 68000 cycles
#                   from the start of main to the end of exit: "N cycles"
#   --make-runtime  only build the run-time's archive: runtime/m68000's C
#                   files compiled by kc68, its assembly files and
#                   runtime/cswitch.s assembled
#
# The compiler is $KC68, else build/release/kc68, build/test/kc68, or kc68 on
# the PATH.  KC68_M68000_RUNTIME names an archive made by --make-runtime to
# link instead of building the run-time again (when it is up to date).  KC68_RUN_TIMEOUT bounds the
# run in seconds (default 10); a run that does not end in time has status
# 124.  KC68_RUN_KEEP=1 keeps the scratch folder and names it.  For closer
# measurements with --cycles, KC68_RUN_DEBUGGER names a file of more lines for
# hatari's debugger, in which {NAME} stands for the address of the symbol NAME,
# and KC68_RUN_DEBUGGER_LOG a file that receives what hatari writes outside the
# program's output (its debugger's messages).
#
# Exit status: the program's; 1 when a step before the run failed, 2 for a
# usage error, 77 when a tool is missing (scripts/install-test-deps.sh
# installs them).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
runtime=$root/runtime/m68000
time_limit=${KC68_RUN_TIMEOUT:-10}

usage() {
  echo "usage: run-68000.sh [--cycles] FILE... [-- ARG...]" >&2
  echo "       run-68000.sh --make-runtime ARCHIVE" >&2
  exit 2
}

cycles=0
make_runtime=
case ${1:-} in
  --cycles)
    cycles=1
    shift
    ;;
  --make-runtime)
    (($# == 2)) || usage
    make_runtime=$(realpath "$2")
    shift 2
    ;;
esac
sources=()
assembly=()
linked=()
arguments=()
while (($# > 0)); do
  case $1 in
    --)
      shift
      arguments=("$@")
      break
      ;;
    *.c) sources+=("$(realpath "$1")") ;;
    *.s) assembly+=("$(realpath "$1")") ;;
    *.o) linked+=("$(realpath "$1")") ;;
    *) usage ;;
  esac
  [[ -f $1 ]] || {
    echo "run-68000: no file $1" >&2
    exit 1
  }
  shift
done
[[ -n $make_runtime ]] || ((${#sources[@]} + ${#assembly[@]} + ${#linked[@]} > 0)) || usage

for tool in python3 m68k-linux-gnu-as m68k-linux-gnu-ld m68k-linux-gnu-ar \
  m68k-linux-gnu-objcopy m68k-linux-gnu-nm hatari; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing; run scripts/install-test-deps.sh"
    exit 77
  fi
done
kc68=${KC68:-}
if [[ -z $kc68 ]]; then
  for candidate in "$root/build/release/kc68" "$root/build/test/kc68" "$(command -v kc68)"; do
    if [[ -n $candidate && -x $candidate ]]; then
      kc68=$candidate
      break
    fi
  done
fi
if [[ -z $kc68 || ! -x $kc68 ]]; then
  echo "run-68000: no kc68 found; build it or set KC68" >&2
  exit 1
fi
kc68=$(realpath "$kc68")

work=$(mktemp -d)
if [[ ${KC68_RUN_KEEP:-} == 1 ]]; then
  echo "run-68000: scratch folder $work" >&2
else
  trap 'rm -rf "$work"' EXIT
fi
mkdir "$work/program" "$work/runtime" "$work/home"

# Compiles the C files given, copied into folder, in one kc68 run; prints
# the assembly files it wrote, or the reasons it failed on standard error.
compile() { # folder file.c...
  local folder=$1 name base fail=0
  shift
  for name in "$@"; do cp "$name" "$folder/"; done
  (cd "$folder" && "$kc68" "${@##*/}" >console 2>&1) || {
    echo "run-68000: kc68 failed on $*" >&2
    fail=1
  }
  if grep -q "DIAG - " "$folder/console"; then
    echo "run-68000: kc68 reported an internal inconsistency" >&2
    fail=1
  fi
  for name in "${@##*/}"; do
    base=${name%%.*}
    if [[ ! -f $folder/$base.s ]]; then
      echo "run-68000: kc68 wrote no $base.s" >&2
      fail=1
    elif grep -q '^ \*\*\* error' "$folder/$base.lis"; then
      echo "run-68000: $name has errors (each listed below its line):" >&2
      grep -B1 '^ \*\*\* error' "$folder/$base.lis" | head -n 40 >&2
      fail=1
    else
      echo "$folder/$base.s"
    fi
  done
  if ((fail)); then
    head -n 40 "$folder/console" >&2
    return 1
  fi
}

# Translates and assembles kc68 assembly files into folder; prints the
# objects, numbered in order since two files may share a name (prog.c and
# the hand-written prog.s).  The assembler's messages name the kc68 file,
# whose line numbers the translation keeps.
assemble() { # folder file.s...
  local folder=$1 source object index=0
  shift
  for source in "$@"; do
    index=$((index + 1))
    object=$folder/$index-$(basename "${source%.s}").o
    if ! "${KC68_GAS:-kc68-gas}" -o "$object.gas.s" "$source"; then
      echo "run-68000: $source does not translate" >&2
      return 1
    fi
    if ! m68k-linux-gnu-as -m68000 --fatal-warnings -o "$object" "$object.gas.s" \
      2>"$object.log"; then
      echo "run-68000: $source does not assemble for the 68000:" >&2
      sed "s|$object.gas.s|$source|" "$object.log" >&2
      return 1
    fi
    echo "$object"
  done
}

# The run-time as an archive: its C files compiled by kc68, and with its
# assembly files and runtime/cswitch.s, assembled.
make_runtime() { # archive
  local list
  compile "$work/runtime" "$runtime"/*.c >"$work/runtime.list" || return 1
  mapfile -t list <"$work/runtime.list"
  assemble "$work/runtime" "${list[@]}" "$runtime"/*.s "$root/runtime/cswitch.s" \
    >"$work/runtime.objects" || return 1
  mapfile -t list <"$work/runtime.objects"
  rm -f "$1"
  m68k-linux-gnu-ar rcs "$1" "${list[@]}"
}

shopt -s nullglob
if [[ -n $make_runtime ]]; then
  make_runtime "$make_runtime"
  exit
fi
compiled=()
if ((${#sources[@]} > 0)); then
  for header in "$(dirname "${sources[0]}")"/*.h; do cp "$header" "$work/program/"; done
  compile "$work/program" "${sources[@]}" >"$work/program.list" || exit 1
  mapfile -t compiled <"$work/program.list"
fi
assemble "$work/program" "${compiled[@]}" "${assembly[@]}" >"$work/program.objects" || exit 1
mapfile -t objects <"$work/program.objects"
objects+=("${linked[@]}")
# A prepared archive serves when it is newer than the compiler, the
# translator and every source of the run-time.
library=${KC68_M68000_RUNTIME:-}
for input in "$kc68" "$(command -v "${KC68_GAS:-kc68-gas}")" "$runtime"/* "$root/runtime/cswitch.s"; do
  [[ -n $library && $library -nt $input ]] || library=
done
if [[ -z $library ]]; then
  library=$work/runtime.a
  make_runtime "$library" || exit 1
fi

# Standard input and the arguments become the sections .stdin and .args of
# objects made from their raw bytes (an empty input needs none).
: >"$work/stdin.bin"
[[ -t 0 ]] || cat >"$work/stdin.bin"
first=("${sources[@]}" "${assembly[@]}" "${linked[@]}")
printf '%s\0' "${first[0]##*/}" "${arguments[@]}" >"$work/args.bin"
for part in stdin args; do
  [[ -s $work/$part.bin ]] || continue
  (cd "$work" && m68k-linux-gnu-objcopy -I binary -O elf32-m68k -B m68k \
    --rename-section .data=.$part,alloc,load,readonly,data,contents \
    $part.bin $part.o) || exit 1
  objects+=("$work/$part.o")
done

if ! m68k-linux-gnu-ld -T "$runtime/rom.ld" -o "$work/program.elf" "${objects[@]}" \
  "$library" 2>"$work/link.log"; then
  echo "run-68000: the program does not link:" >&2
  cat "$work/link.log" >&2
  exit 1
fi
m68k-linux-gnu-objcopy -O binary --gap-fill 0 --pad-to 0xff0000 \
  "$work/program.elf" "$work/program.img" || exit 1

# With --cycles, the debugger reads the emulator's cycle counter when main
# begins and when the run-time has the emulator quit (kc68_stop).
parse=()
if ((cycles)); then
  symbol() { m68k-linux-gnu-nm "$work/program.elf" | awk -v name="$1" '$3 == name { print $1 }'; }
  echo "e CycleCounter" >"$work/count.ini"
  {
    echo "b pc = 0x$(symbol main) :trace :once :file $work/count.ini"
    echo "b pc = 0x$(symbol kc68_stop) :trace :once :file $work/count.ini"
    if [[ -n ${KC68_RUN_DEBUGGER:-} ]]; then
      while IFS= read -r line; do
        while [[ $line =~ \{([A-Za-z0-9_.]+)\} ]]; do
          line=${line//"${BASH_REMATCH[0]}"/0x$(symbol "${BASH_REMATCH[1]}")}
        done
        echo "$line"
      done <"$KC68_RUN_DEBUGGER"
    fi
  } >"$work/cycles.ini"
  parse=(--parse "$work/cycles.ini")
fi

# hatari ignores SIGTERM, and writes files under HOME.  timeout runs in the
# foreground so that the signal stops hatari and not timeout itself.
HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout --foreground -s KILL "$time_limit" hatari --fast-forward yes --sound off \
  --machine st --cpulevel 0 --cpu-exact yes --compatible yes --addr24 yes \
  --memsize 1 --natfeats yes --tos "$work/program.img" \
  --log-file "$work/hatari.log" "${parse[@]}" \
  </dev/null >"$work/hatari.out" 2>"$work/hatari.err"
status=$?

# The emulator's standard error holds the program's output, in frames,
# among the emulator's own messages; the frames are joined and taken apart
# into standard output and standard error (runtime/m68000/stdio.c), and the
# debugger's readings of the cycle counter, outside them, go to counts.
python3 - "$work/hatari.err" "$work/counts" ${KC68_RUN_DEBUGGER_LOG:+"$KC68_RUN_DEBUGGER_LOG"} <<'EOF'
import re, sys
data = open(sys.argv[1], "rb").read()
frames = re.compile(rb"\x02([^\x03]*)(?:\x03|\Z)")
stream = b"".join(frames.findall(data))
outside = frames.sub(b"", data)
if len(sys.argv) > 3:
    open(sys.argv[3], "wb").write(outside)
with open(sys.argv[2], "w") as counts:
    for number in re.findall(rb"#([0-9]+) \(dec\)", outside):
        print(number.decode(), file=counts)
streams = [sys.stdout.buffer, sys.stderr.buffer]
pieces = [bytearray(), bytearray()]
current = 0
index = 0
while index < len(stream):
    byte = stream[index]
    index += 1
    if byte in (14, 15):
        streams[current].write(pieces[current])
        streams[current].flush()
        pieces[current].clear()
        current = 1 if byte == 14 else 0
    elif byte == 16 and index < len(stream):
        pieces[current].append((stream[index] - 64) & 255)
        index += 1
    else:
        pieces[current].append(byte)
for number in (0, 1):
    streams[number].write(pieces[number])
    streams[number].flush()
EOF

if ((status == 137)); then
  echo "run-68000: no end within $time_limit seconds" >&2
  status=124
fi
if ((cycles)); then
  mapfile -t counts <"$work/counts"
  if ((${#counts[@]} >= 2)); then
    echo "$(((counts[-1] - counts[0]) & 0xffffffff)) cycles" >&2
  else
    echo "run-68000: the cycles were not counted" >&2
  fi
fi
exit "$status"
