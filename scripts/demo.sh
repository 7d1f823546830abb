#!/usr/bin/env bash
# Builds kc68 and compiles the bundled example programs in examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cd examples
for source in *.c; do
  ../build/release/kc68 "$source"
  echo "wrote examples/${source%%.*}.s and examples/${source%%.*}.lis"
done
