#!/usr/bin/env bash
# Builds the libFuzzer target (clang++, AddressSanitizer, UndefinedBehaviorSanitizer)
# and fuzzes the whole compiler for a bounded time, seeded with every C source of
# the tests and examples plus the saved regression inputs. Fails on any finding:
# a crash, a sanitizer report, a hang (an input that takes longer than 10 seconds),
# an input that makes the compiler use more than 2 GB, or a console diagnostic of
# an internal inconsistency (see tests/fuzz/README.md).
#
#   bash scripts/fuzz.sh [SECONDS]     (default 120)
#
# New interesting inputs accumulate in build/fuzz/corpus, so that later runs start
# where earlier ones stopped; a finding is written to build/fuzz/artifacts/.
# tests/fuzz/README.md tells how to run longer and how to keep a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

echo "fuzz: building the libFuzzer target (preset fuzz, clang++)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2 >/dev/null
# The target works in a scratch folder of its own, so every path it is given is
# absolute.
root=$PWD
fuzzer=$root/build/fuzz/fuzz_compiler

# Every saved regression must still pass before new ground is searched.
regressions=("$root"/tests/fuzz/regressions/*)
if [[ -e ${regressions[0]} ]]; then
    echo "fuzz: replaying the ${#regressions[@]} saved regressions of tests/fuzz/regressions/"
    "$fuzzer" -timeout=10 -rss_limit_mb=2048 "${regressions[@]}" >/dev/null 2>build/fuzz/replay.log ||
        { cat build/fuzz/replay.log; echo "fuzz: a saved regression fails again"; exit 1; }
fi

# The seeds: the sources of the golden cases, the execution tests, the differential
# tests' findings and the examples, under names made unique by their folder.
seeds=$root/build/fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds" build/fuzz/corpus build/fuzz/artifacts
while IFS= read -r -d '' source; do
    cp "$source" "$seeds/$(echo "$source" | tr '/' '_')"
done < <(find tests/golden tests/run tests/difftest examples -name '*.c' -print0 2>/dev/null)

# Each input writes its files in a scratch folder: on a memory file system that
# costs a fraction of what it costs on disk, several times the executions a second.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
echo "fuzz: fuzzing for $seconds seconds; the log is build/fuzz/fuzz.log"
nice -n 10 "$fuzzer" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len=8192 \
    -dict="$root/tests/fuzz/kc68.dict" \
    -artifact_prefix="$root/build/fuzz/artifacts/" \
    -print_final_stats=1 \
    "$root/build/fuzz/corpus" "$seeds" "$root/tests/fuzz/regressions" 2>build/fuzz/fuzz.log ||
    { tail -n 60 build/fuzz/fuzz.log; echo "fuzz: finding saved in build/fuzz/artifacts/"; exit 1; }
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' build/fuzz/fuzz.log || true
echo "fuzz: no finding in $seconds seconds"
