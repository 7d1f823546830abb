#!/usr/bin/env bash
# Runs one program on the bare 68000 through scripts/run-68000.sh and checks
# what it did.
#
#   run-test.sh [-e STDOUT] [-x STATUS] [-r STDERR_PATTERN] [-i INPUT] [-a ARGS]
#               [-t SECONDS] FILE...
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
# FILE... are the program's .c and .s files, as run-68000.sh takes them; the
# compiler is $KC68.  Exit status: 0 pass, 1 fail, 77 when hatari or the m68k
# tools are missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/scripts/run-68000.sh" "$@" -- "${args[@]}" <"$input" >"$work/stdout" 2>"$work/stderr"
status=$?
if ((status == 77)); then
  cat "$work/stdout"
  exit 77
fi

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
