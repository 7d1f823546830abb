#!/usr/bin/env bash
# Installs what the tests need (when missing), builds kc68 with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, and fuzzes the whole compiler for two
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-test-deps.sh
cmake --preset test
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)"
echo "test-all: every test passed; now fuzzing the whole compiler for two minutes" \
    "(scripts/fuzz.sh 120: clang build, saved regressions, then libFuzzer)"
bash scripts/fuzz.sh 120
