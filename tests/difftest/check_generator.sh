#!/usr/bin/env bash
# Checks the generator against the host compiler alone: every program of
# seeds SEED .. SEED+N-1 must compile, run without any report from the
# undefined-behaviour and address sanitizers, and print the same lines when
# built without optimization and with -O2.
#
#   check_generator.sh N [SEED]
#
# Exit status: 0 when every program passes, 1 otherwise, 2 usage.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if (($# < 1)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: check_generator.sh N [SEED]" >&2
  exit 2
fi
count=$1
first=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
flags=(-std=gnu89 -fwrapv -w -include stdio.h)
failed=0
for ((seed = first; seed < first + count; seed++)); do
  python3 "$here/gen_program.py" -o p.c "$seed" || { echo "FAIL $seed: generator"; failed=1; continue; }
  if ! gcc "${flags[@]}" -O0 -g -fsanitize=undefined,address -fno-sanitize-recover=all -o checked p.c 2>cc.log; then
    echo "FAIL $seed: does not compile"; head -n 5 cc.log; failed=1; continue
  fi
  if ! timeout 20 ./checked >checked.out 2>checked.err || [[ -s checked.err ]]; then
    echo "FAIL $seed: the sanitizers object"; head -n 5 checked.err; failed=1; continue
  fi
  gcc "${flags[@]}" -O2 -o optimized p.c && timeout 20 ./optimized >optimized.out
  if ! cmp -s checked.out optimized.out; then
    echo "FAIL $seed: -O0 and -O2 print different lines"; failed=1
  fi
done
((failed)) || echo "check_generator: $count programs from seed $first are clean"
exit $failed
