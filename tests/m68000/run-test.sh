#!/usr/bin/env bash
# Runs one program on the bare 68000 through kc68cc --target=68000 --run and
# checks what it did.
#
#   run-test.sh KC68CC [-e STDOUT] [-x STATUS] [-r STDERR_PATTERN] [-i INPUT]
#               [-a ARGS] [-t SECONDS] PROGRAM [FILE...]
#
#   -e STDOUT          the file that standard output must equal
#   -x STATUS          the exit status expected (default 0)
#   -r STDERR_PATTERN  a file holding an extended regular expression that
#                      standard error, as one line, must match in full;
#                      without it standard error must be empty
#   -i INPUT           the file given as standard input (default: none)
#   -a ARGS            a file whose one line holds the program's arguments
#   -t SECONDS         a file holding the time limit of the run
#
# PROGRAM (.c or .s) is the file run, and its argv[0]; the FILEs (.c, .s, .o)
# are built and linked with it:
#     cd DIR-OF-PROGRAM && KC68CC --target=68000 FILE... --run PROGRAM ARGS...
# Exit status: 0 pass, 1 fail, 77 when hatari or the m68k binutils are
# missing.
set -u
kc68cc=$(realpath "$1")
shift

expected_stdout= expected_status=0 stderr_pattern= input=/dev/null args=()
while getopts "e:x:r:i:a:t:" option; do
  case $option in
    e) expected_stdout=$OPTARG ;;
    x) expected_status=$OPTARG ;;
    r) stderr_pattern=$OPTARG ;;
    i) input=$OPTARG ;;
    a) read -r -a args <"$OPTARG" ;;
    t) KC68_RUN_TIMEOUT=$(<"$OPTARG") && export KC68_RUN_TIMEOUT ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

for tool in m68k-linux-gnu-as m68k-linux-gnu-ld hatari; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing; run scripts/install-test-deps.sh"
    exit 77
  fi
done

program=$(realpath "$1")
shift
others=()
for file in "$@"; do others+=("$(realpath "$file")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$(dirname "$program")" &&
  "$kc68cc" --target=68000 "${others[@]}" --run "$(basename "$program")" "${args[@]}") \
  <"$input" >"$work/stdout" 2>"$work/stderr"
status=$?

fail=0
if [[ $status != "$expected_status" ]]; then
  echo "FAIL: exit status $status, expected $expected_status"
  fail=1
fi
if [[ -n $expected_stdout ]] && ! cmp -s "$expected_stdout" "$work/stdout"; then
  echo "FAIL: standard output differs (expected vs produced):"
  diff -u --text "$expected_stdout" "$work/stdout" | head -n 60
  fail=1
fi
if [[ -n $stderr_pattern ]]; then
  if ! grep -Eqx -f "$stderr_pattern" <(tr '\n' ' ' <"$work/stderr" | sed 's/ $//'); then
    echo "FAIL: standard error does not match $(<"$stderr_pattern"):"
    cat "$work/stderr"
    fail=1
  fi
elif [[ -s $work/stderr ]]; then
  echo "FAIL: unexpected standard error:"
  cat "$work/stderr"
  fail=1
fi
if ((fail)) && [[ -z $expected_stdout ]]; then
  echo "standard output:"
  head -n 40 "$work/stdout"
fi
exit $fail
