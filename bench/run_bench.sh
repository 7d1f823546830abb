#!/usr/bin/env bash
# The speed benchmark: large generated programs compiled by kc68 (writing both
# NAME.s and NAME.lis), by tcc -c and by m68k-linux-gnu-gcc -O0 -S, side by
# side on the same files.
#
#   bench/run_bench.sh [RUNS]
#
# Builds kc68 in the release configuration, installs tcc when it is missing
# (Debian package tcc, as root), generates the programs with gen_large.py
# into build/bench/ and prints:
#   1. for every shape at its base size, the median time of each compiler and
#      the ratios kc68/tcc and kc68/gcc, of the wall times and of the processor
#      times (user and system, less sensitive to a busy machine);
#   2. for every shape, kc68's time at the base size and at ten times it, and
#      their ratio (linear growth keeps it at 11 or below), for the wall time
#      and for the processor time;
#   3. kc68's peak memory (/usr/bin/time -v) for the 200 000-line program and
#      for ten times as many functions;
#   4. whether the assembly of the largest program assembles for the 68000.
# RUNS (default 3) is the number of timed runs of each command after one
# warm-up; the median is printed.  BENCH_KEEP=1 keeps the generated files.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
runs=${1:-3}

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j2 >/dev/null
kc68=$root/build/release/kc68

if ! command -v tcc >/dev/null; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "run_bench: tcc is missing; install the Debian package tcc as root" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tcc >/dev/null
fi
for tool in m68k-linux-gnu-gcc m68k-linux-gnu-as /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "run_bench: $tool is missing" >&2; exit 1; }
done

work=$root/build/bench
mkdir -p "$work"
[[ ${BENCH_KEEP:-} == 1 ]] || trap 'rm -f "$work"/*.c "$work"/*.s "$work"/*.lis "$work"/*.o' EXIT

# Base sizes.  A switch has at most 32767 distinct 16-bit case values, so its
# growth is measured from 3000 to 30000 cases.
declare -A base=([functions]=200000 [globals]=50000 [macros]=10000 [switch]=10000
                 [statements]=10000 [strings]=100000)
declare -A growth_base=([switch]=3000)
shapes=(functions globals macros switch statements strings)

generate() { # shape size file
  [[ -f $work/$3 ]] || python3 "$here/gen_large.py" "$1" "$2" -o "$work/$3"
}
median() { # label, from timeit output
  awk -v l="$1" '$1 == l { print $2 }'
}
cpu() {
  awk -v l="$1" '$1 == l { print $6 }'
}
ratio() { # a b: a / b, or - when b is 0
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else printf "-" }'
}

echo "== 1. Three compilers on the same file (median of $runs runs, seconds of wall time;"
echo "      the last two columns are the ratios of the processor times)"
printf '%-11s %8s %9s %9s %9s %10s %10s %9s %9s\n' shape lines kc68 tcc gcc kc68/tcc kc68/gcc \
  cpu/tcc cpu/gcc
for shape in "${shapes[@]}"; do
  file=$shape-${base[$shape]}.c
  generate "$shape" "${base[$shape]}" "$file"
  name=${file%.c}
  out=$(cd "$work" && python3 "$here/timeit.py" "$runs" \
    "kc68=$kc68 $file=>$name.s,$name.lis" \
    "tcc=tcc -c $file -o $name.o=>$name.o" \
    "gcc=m68k-linux-gnu-gcc -std=gnu89 -O0 -S $file -o $name.gcc.s=>$name.gcc.s")
  k=$(median kc68 <<<"$out"); t=$(median tcc <<<"$out"); g=$(median gcc <<<"$out")
  kc=$(cpu kc68 <<<"$out"); tc=$(cpu tcc <<<"$out"); gc=$(cpu gcc <<<"$out")
  printf '%-11s %8d %9.4f %9.4f %9.4f %10.3f %10.4f %9s %9s\n' "$shape" "$(wc -l <"$work/$file")" \
    "$k" "$t" "$g" "$(echo "$k / $t" | bc -l)" "$(echo "$k / $g" | bc -l)" \
    "$(ratio "$kc" "$tc")" "$(ratio "$kc" "$gc")"
done

echo
echo "== 2. Growth: kc68 at one and ten times the size (median of $runs runs, seconds)"
printf '%-11s %8s %9s %8s %9s %7s %9s\n' shape size time size10 time10 ratio cpu-ratio
for shape in "${shapes[@]}"; do
  size=${growth_base[$shape]:-${base[$shape]}}
  generate "$shape" "$size" "$shape-$size.c"
  generate "$shape" $((size * 10)) "$shape-$((size * 10)).c"
  out=$(cd "$work" && python3 "$here/timeit.py" "$runs" \
    "one=$kc68 $shape-$size.c=>$shape-$size.s,$shape-$size.lis" \
    "ten=$kc68 $shape-$((size * 10)).c=>$shape-$((size * 10)).s,$shape-$((size * 10)).lis")
  a=$(median one <<<"$out"); b=$(median ten <<<"$out")
  printf '%-11s %8d %9.4f %8d %9.4f %7.2f %9s\n' "$shape" "$size" "$a" $((size * 10)) "$b" \
    "$(echo "$b / $a" | bc -l)" "$(ratio "$(cpu ten <<<"$out")" "$(cpu one <<<"$out")")"
done

echo
echo "== 3. kc68's peak memory (maximum resident set size)"
for size in ${base[functions]} $((base[functions] * 10)); do
  file=functions-$size.c
  generate functions "$size" "$file"
  kib=$(cd "$work" && /usr/bin/time -v "$kc68" "$file" 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')
  printf 'functions, %8d lines: %8d KiB\n' "$size" "$kib"
done

echo
echo "== 4. The largest program's assembly on the 68000"
big=functions-$((base[functions] * 10))
(cd "$work" && "$kc68" "$big.c" >/dev/null &&
  "$root/build/release/kc68-gas" -o "$big.gas.s" "$big.s" &&
  m68k-linux-gnu-as -m68000 -o "$big.o" "$big.gas.s" && rm -f "$big.gas.s") &&
  echo "$big.s ($(wc -l <"$work/$big.s") lines) assembles with m68k-linux-gnu-as -m68000" ||
  { echo "$big.s does not assemble"; exit 1; }
