#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and runs the installed
# command line through its link in bin/: it must find the mapper scripts in
# the application directory the link points to.
#   install_layout_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
app_dir=$(cd "$prefix" && find . -path '*/ziriri/ziriri-cli' -type f | head -1)
[ -n "$app_dir" ] || fail "ziriri-cli is not installed"
app_dir=$prefix/$(dirname "${app_dir#./}")
link=$prefix/bin/ziriri-cli
[ -L "$link" ] || fail "bin/ziriri-cli is not a link"
case $(readlink "$link") in /*) fail "bin/ziriri-cli is an absolute link: $(readlink "$link")" ;; esac
ls "$app_dir"/mapper/*.nut >/dev/null 2>&1 || fail "no mapper scripts in $app_dir/mapper"
ls "$app_dir"/ze3_*.qm >/dev/null 2>&1 || fail "no translation catalogues in $app_dir"

"$link" --version | grep -q '^ziriri-cli ' || fail "the installed ziriri-cli does not run"
status=0
out=$(cd / && "$link" read-ram x.sav --ram 8K --mapper 4 --device "$prefix/no-device" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "expected exit 1 without a device, got $status: $out"
grep -q '^Can not open FC Ziriri\.$' <<<"$out" || fail "the installed ziriri-cli did not find its mapper script: $out"
echo "install layout: ok ($app_dir)"
