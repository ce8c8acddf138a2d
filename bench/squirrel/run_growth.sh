#!/bin/bash
# Runs every growth script at 1, 4 and 16 times its size with squirrel-run and with the reference in
# turns (ours, then the reference, RUNS times) and prints the best CPU time (user+sys) of each and their
# ratio. Each ratio comes from runs taken in the same loop as its baseline.
# usage: run_growth.sh [BUILD_DIR] [RUNS] [SCRIPT...]      SQREF overrides the reference's path.
build=${1:-build}
runs=${2:-3}
[ $# -ge 2 ] && shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
runner=$(cd "$build/bin" 2>/dev/null && pwd)/squirrel-run
ref=${SQREF:-$here/../../../shared/squirrel-reference/sqref}
[ -x "$runner" ] || { echo "no squirrel-run in $build/bin" >&2; exit 1; }
[ -x "$ref" ] || { echo "reference interpreter not found at $ref; nothing to compare with" >&2; exit 0; }
[ $# -gt 0 ] || set -- "$here"/growth/*.nut
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# cpu seconds (user+sys, millisecond resolution) of one run of $1, its output in $work/out
cpu() {
  local TIMEFORMAT='%3U %3S'
  { time (cd "$work" && "$1" g.nut > "$work/out" 2>/dev/null); } 2> "$work/time"
  awk '{printf "%.3f", $1 + $2}' "$work/time"
}
best() { echo "$@" | tr ' ' '\n' | grep . | sort -n | head -n 1; }
printf '%-22s %5s %8s %8s %7s  %s\n' script size "cpu s" "ref cpu" ratio output
for script in "$@"; do
  name=$(basename "$script" .nut)
  for scale in 1 4 16; do
    sed "s/SCALE/$scale/g" "$script" > "$work/g.nut"
    ours="" theirs="" check=ok
    for i in $(seq "$runs"); do
      ours="$ours $(cpu "$runner")"; out=$(tail -n 1 "$work/out")
      theirs="$theirs $(cpu "$ref")"; expected=$(tail -n 1 "$work/out")
      [ "$out" = "$expected" ] || check="OUTPUT DIFFERS: $out"
    done
    o=$(best $ours) r=$(best $theirs)
    printf '%-22s %4sx %8s %8s %7s  %s\n' "$name" "$scale" "$o" "$r" \
      "$(awk -v a="$o" -v b="$r" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')" "$check"
  done
done
