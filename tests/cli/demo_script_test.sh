#!/usr/bin/env bash
# Runs the README's first command's demo part against the built tree (no
# set-up, no build) and checks that it leaves nothing mounted or behind.
#   demo_script_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"

status=0
TMPDIR=$scratch/tmp "$source_dir/scripts/demo" --build "$build_dir" --output "$scratch/demo.nes" \
  >"$scratch/out.txt" 2>&1 || status=$?
cat "$scratch/out.txt"
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || { echo "FAIL: scripts/demo exited with $status"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
grep -q '^Title: Ziriri Demo MMC3 (Homebrew)$' "$scratch/out.txt" || fail "info did not identify the demo cartridge"
grep -q "^The dump is at: $scratch/demo.nes$" "$scratch/out.txt" || fail "no line naming the dump"
grep -q '^PRG CRC: 0x' "$scratch/out.txt" || fail "no PRG CRC line"
grep -q '^CHR CRC: 0x' "$scratch/out.txt" || fail "no CHR CRC line"
grep -q 'identical to the emulated cartridge' "$scratch/out.txt" || fail "the dump was not compared"
[ -s "$scratch/demo.nes" ] || fail "no dump file"
if grep -q "$scratch" /proc/mounts; then fail "a mount is left: $(grep "$scratch" /proc/mounts)"; fi
[ -z "$(ls -A "$scratch/tmp")" ] || fail "the demo left files in its temporary folder: $(ls -A "$scratch/tmp")"
echo "demo script: ok"
