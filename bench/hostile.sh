#!/usr/bin/env bash
# Hostile inputs, measured: every case of tests/golden/hostile/ is compiled by
# the release build of kc68 as the test runner compiles it (same sources, same
# set-up, same arguments), and one line is printed per case: its name, kc68's exit
# status, the wall time in seconds and the peak resident memory in KiB.
#
#   bench/hostile.sh
#
# The correctness of each case's outputs is what ctest checks; this script only
# shows how long each one takes and how much memory it needs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
cases=$root/tests/golden/hostile

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j2 >/dev/null
kc68=$root/build/release/kc68

printf '| %-24s | %6s | %9s | %12s |\n' case status seconds "peak KiB"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..26})" "-------:" "----------:" "-------------:"
for marker in "$cases"/*.console "$cases"/*.check; do
    name=$(basename "${marker%.*}")
    # A case with both a console and a check is measured once.
    [[ $marker == *.check && -f $cases/$name.console ]] && continue
    work=$(mktemp -d)
    (
        shopt -s nullglob
        for f in "$cases"/*.c "$cases"/*.h; do cp "$f" "$work/"; done
        cd "$work"
        args="$name.c"
        [[ -f $cases/$name.args ]] && args=$(<"$cases/$name.args")
        # shellcheck disable=SC1090
        [[ -f $cases/$name.setup ]] && source "$cases/$name.setup" >/dev/null 2>&1
        # shellcheck disable=SC2086
        status=0
        /usr/bin/time -f '%e %M' -o "$work.time" timeout 120 "$kc68" $args >/dev/null 2>&1 ||
            status=$?
        echo "$status $(tail -n 1 "$work.time")"
    ) >"$work.result" || echo "? ? ?" >"$work.result"
    read -r status seconds peak <"$work.result"
    printf '| %-24s | %6s | %9s | %12s |\n' "$name" "$status" "$seconds" "$peak"
    chmod -R u+rwx "$work" 2>/dev/null || true
    rm -rf "$work" "$work.result" "$work.time"
done
