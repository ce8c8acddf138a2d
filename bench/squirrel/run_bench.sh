#!/bin/sh
# Runs every benchmark script with squirrel-run and with the reference interpreter in turns (ours, then
# the reference, RUNS times) and prints the median CPU (user+sys) and wall-clock times of both and their
# ratios; with --instructions also both instruction counts (valgrind callgrind) taken in the same run.
# usage: run_bench.sh [--instructions] [BUILD_DIR] [RUNS] [SCRIPT...]
#        SQREF overrides the reference interpreter's path.
counts=no
[ "$1" = "--instructions" ] && { counts=yes; shift; }
build=${1:-build}
runs=${2:-5}
[ $# -ge 2 ] && shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
benchdir=$here/../../../shared/squirrel-bench
runner=$(cd "$build/bin" 2>/dev/null && pwd)/squirrel-run
ref=${SQREF:-$here/../../../shared/squirrel-reference/sqref}
[ -x "$runner" ] || { echo "no squirrel-run in $build/bin" >&2; exit 1; }
[ -d "$benchdir" ] || { echo "benchmarks not found at $benchdir" >&2; exit 1; }
[ -x "$ref" ] || { echo "reference interpreter not found at $ref; nothing to compare with" >&2; exit 0; }
[ $# -gt 0 ] || set -- "$benchdir"/*.nut
if [ $counts = yes ] && ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed: no instruction counts" >&2; counts=no
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
median() { echo "$@" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# cpu seconds of one run of $1 on script $2, its last output line in $tmp.out
timed() {
  (cd "$benchdir" && /usr/bin/time -f '%U %S' -o "$tmp" "$1" "$2" > "$tmp.out" 2>/dev/null)
  awk '{print $1 + $2}' "$tmp"
}
instructions() {
  (cd "$benchdir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "$2" 2>&1 >/dev/null |
     awk '/Collected/ {print $4}')
}
printf '%-20s %8s %8s %7s %8s %8s %7s' script "cpu s" "ref cpu" ratio "wall s" "ref wall" ratio
[ $counts = yes ] && printf ' %14s %14s %7s' instructions "ref instr" ratio
printf '  %s\n' output
for script in "$@"; do
  name=$(basename "$script")
  ours_cpu="" ref_cpu="" ours_wall="" ref_wall=""
  for i in $(seq "$runs"); do
    s=$(date +%s%N); c=$(timed "$runner" "$name"); e=$(date +%s%N)
    ours_cpu="$ours_cpu $c" ours_wall="$ours_wall $(( (e - s) / 1000 ))"
    out=$(tail -n 1 "$tmp.out")
    s=$(date +%s%N); c=$(timed "$ref" "$name"); e=$(date +%s%N)
    ref_cpu="$ref_cpu $c" ref_wall="$ref_wall $(( (e - s) / 1000 ))"
    expected=$(tail -n 1 "$tmp.out")
  done
  rm -f "$tmp.out"
  oc=$(median $ours_cpu) rc=$(median $ref_cpu) ow=$(median $ours_wall) rw=$(median $ref_wall)
  printf '%-20s %8.2f %8.2f %7s %8.2f %8.2f %7s' "$name" "$oc" "$rc" \
    "$(awk -v a="$oc" -v b="$rc" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')" \
    "$(awk -v m="$ow" 'BEGIN { printf "%.2f", m / 1e6 }')" "$(awk -v m="$rw" 'BEGIN { printf "%.2f", m / 1e6 }')" \
    "$(awk -v a="$ow" -v b="$rw" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')"
  if [ $counts = yes ]; then
    oi=$(instructions "$runner" "$name") ri=$(instructions "$ref" "$name")
    printf ' %14s %14s %7s' "$oi" "$ri" "$(awk -v a="$oi" -v b="$ri" 'BEGIN { if (a && b) printf "%.2f", a / b; else print "-" }')"
  fi
  check=ok
  [ "$out" = "$expected" ] || check="OUTPUT DIFFERS: $out"
  printf '  %s\n' "$check"
done
