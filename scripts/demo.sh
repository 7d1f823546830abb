#!/usr/bin/env bash
# Builds kc68 and kc68cc, and compiles the bundled example programs in examples/
# (with the headers of the C library that come with kc68cc, which some include).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cd examples
for source in *.c; do
  ../build/release/kc68 -I ../include "$source"
  echo "wrote examples/${source%%.*}.s and examples/${source%%.*}.lis"
done
