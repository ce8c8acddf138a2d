#!/bin/sh
# Runs each benchmark script with squirrel-run and prints its median wall-clock and CPU (user+sys) times
# beside the reference's wall-clock time. On a busy machine compare the CPU column.
# usage: run_bench.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to ./build, RUNS to 5)
build=${1:-build}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
benchdir=$here/../../../shared/squirrel-bench
runner=$build/bin/squirrel-run
[ -x "$runner" ] || { echo "no squirrel-run in $build/bin" >&2; exit 1; }
[ -d "$benchdir" ] || { echo "benchmarks not found at $benchdir" >&2; exit 1; }
printf '%-20s %9s %9s %9s %9s  %s\n' script "wall (s)" "cpu (s)" "ref (s)" "cpu/ref" output
for script in "$benchdir"/*.nut; do
  name=$(basename "$script")
  walls="" cpus=""
  for i in $(seq "$runs"); do
    out=$(cd "$benchdir" && /usr/bin/time -f '%e %U %S' -o /tmp/sq_bench_time.$$ "$runner" "$name")
    walls="$walls $(cut -d' ' -f1 /tmp/sq_bench_time.$$)"
    cpus="$cpus $(awk '{print $2 + $3}' /tmp/sq_bench_time.$$)"
  done
  rm -f /tmp/sq_bench_time.$$
  median() { echo "$@" | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  wall=$(median $walls)
  cpu=$(median $cpus)
  ref=$(grep "^$name |" "$benchdir/reference-times.txt" | cut -d'|' -f2 | tr -d ' ')
  expected=$(grep "^$name |" "$benchdir/reference-times.txt" | cut -d'|' -f4 | sed 's/^ //')
  ratio=$(echo "scale=2; $cpu / $ref" | bc)
  check=ok
  [ "$out" = "$expected" ] || check="WRONG OUTPUT: $out"
  printf '%-20s %9.2f %9.2f %9.2f %9s  %s\n' "$name" "$wall" "$cpu" "$ref" "$ratio" "$check"
done
