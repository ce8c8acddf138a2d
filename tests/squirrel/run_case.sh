#!/bin/sh
# Runs one conformance case in a scratch copy of its directory and compares standard output byte for byte.
# usage: run_case.sh RUNNER CASES_DIR NAME SCRATCH_ROOT [RUNNER_OPTION...]
runner=$1 cases=$2 name=$3 scratch=$4/$3
shift 4
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
cp "$cases/$name.nut" "$scratch/" || exit 1
cd "$scratch" || exit 1
"$runner" "$@" "$name.nut" > "$name.out.actual" 2> "$name.err"
status=$?
if [ $status -ne 0 ]; then
  echo "$runner exited with status $status"
  cat "$name.err"
  exit 1
fi
if ! cmp -s "$name.out.actual" "$cases/$name.out"; then
  diff "$cases/$name.out" "$name.out.actual" | head -40
  exit 1
fi
