#!/usr/bin/env bash
# Runs one golden case: kc68 is started in a scratch folder holding copies of the
# case folder's sources (*.c, *.h), and its console text, exit status and output
# files are compared byte for byte with the expectations beside the source.
#
#   NAME.console   expected standard output (this file makes NAME a case)
#   NAME.status    expected exit status (default 0)
#   NAME.stderr    expected standard error (compared when present; without it,
#                  standard error may hold only the diagnostics of the errors the
#                  console counts, checked by check_stderr.py)
#   NAME.args      the command-line arguments, one line (default: NAME.c)
#   NAME.s         expected NAME.s          (compared when present)
#   NAME.lis       expected NAME.lis        (compared when present)
#   NAME.expect.F  expected output file F   (for runs that write other names)
#   NAME.expect/   expected output files, each at its path under the folder (for
#                  outputs in subfolders)
#   NAME.setup     optional bash snippet run in the scratch folder before kc68
#                  (sourced: the path of kc68 is in $kc68)
#   NAME.check     optional bash script run in the scratch folder after kc68, with
#                  the console text in console.actual; the case fails when it exits
#                  with a non-zero status. It also makes NAME a case when there is no
#                  NAME.console (for consoles too large to keep, such as those of
#                  generated sources), and then the console is left to it.
#   NAME.maxrss    the most memory (peak resident kilobytes) kc68 may use
set -u
kc68=$1 dir=$2 name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for f in "$dir"/*.c "$dir"/*.h; do cp "$f" "$work/"; done
args="$name.c"
[[ -f $dir/$name.args ]] && args=$(<"$dir/$name.args")
cd "$work" || exit 2
[[ -f $dir/$name.setup ]] && source "$dir/$name.setup"
# The peak memory of the run is measured when the case bounds it.
measure=()
if [[ -f $dir/$name.maxrss ]]; then
  measure=(python3 -c '
import resource, subprocess, sys
status = subprocess.call(sys.argv[2:])
with open(sys.argv[1], "w") as out:
    print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, file=out)
sys.exit(status)' "$work/maxrss.actual")
fi
# shellcheck disable=SC2086
timeout 60 "${measure[@]}" "$kc68" $args >"$work/console.actual" 2>"$work/stderr.actual"
status=$?
fail=0
expect_status=0
[[ -f $dir/$name.status ]] && expect_status=$(<"$dir/$name.status")
if [[ $status != "$expect_status" ]]; then
  echo "exit status $status, expected $expect_status"
  fail=1
fi
if [[ -f $dir/$name.stderr ]]; then
  :  # compared below with the other files
elif [[ -s $work/stderr.actual ]] || grep -q ' -- [1-9][0-9]* errors found' "$work/console.actual"; then
  if ! python3 "$(dirname "$0")/check_stderr.py" "$work/stderr.actual" "$work/console.actual" "$work"; then
    head -n 40 "$work/stderr.actual"
    fail=1
  fi
fi
compare() { # expected-file produced-file label
  if [[ ! -f $2 ]]; then
    echo "$3: not produced"
    fail=1
  elif ! cmp -s "$1" "$2"; then
    echo "$3 differs (expected vs produced):"
    diff -u "$1" "$2" | head -n 60 | cat -A | sed 's/\$$//'
    fail=1
  fi
}
[[ -f $dir/$name.console ]] && compare "$dir/$name.console" "$work/console.actual" console
[[ -f $dir/$name.stderr ]] && compare "$dir/$name.stderr" "$work/stderr.actual" "standard error"
[[ -f $dir/$name.s ]] && compare "$dir/$name.s" "$work/$name.s" "$name.s"
[[ -f $dir/$name.lis ]] && compare "$dir/$name.lis" "$work/$name.lis" "$name.lis"
for e in "$dir/$name".expect.*; do
  produced=${e##*/$name.expect.}
  compare "$e" "$work/$produced" "$produced"
done
if [[ -d $dir/$name.expect ]]; then
  while IFS= read -r -d '' e; do
    produced=${e#"$dir/$name.expect/"}
    compare "$e" "$work/$produced" "$produced"
  done < <(find "$dir/$name.expect" -type f -print0)
fi
if [[ -f $dir/$name.maxrss ]]; then
  limit=$(<"$dir/$name.maxrss") used=$(<"$work/maxrss.actual")
  if ((used > limit)); then
    echo "kc68 used $used kB at its peak, more than $limit kB"
    fail=1
  fi
fi
if [[ -f $dir/$name.check ]] && ! (cd "$work" && bash "$dir/$name.check") >"$work/check.out" 2>&1; then
  echo "$name.check failed:"
  head -n 60 "$work/check.out"
  fail=1
fi
exit $fail
