#!/bin/bash
# Runs the tests of velmora_win32_tests that need a display under Xvfb, in a fresh prefix of their
# own (a prefix whose desktop started without a display refuses windows), then stops its server.
# Usage: run_with_display.sh velmora_win32_tests.exe PREFIX CMAKE_DIR GTEST_FILTER
set -euo pipefail
tests=${1:?usage: run_with_display.sh velmora_win32_tests.exe PREFIX CMAKE_DIR GTEST_FILTER}
prefix=${2:?}
cmake_dir=${3:?}
filter=${4:?}
rm -rf "$prefix"
trap '"$cmake_dir/wine-stop.sh" "$prefix"; rm -rf "$prefix" "$prefix.lock"' EXIT
output=$(WINEPREFIX="$prefix" VELMORA_KEEP_DISPLAY=1 \
  "$cmake_dir/with-xvfb.sh" "$cmake_dir/wine-run.sh" "$tests" --gtest_filter="$filter" 2>&1) || {
  echo "$output"
  exit 1
}
echo "$output"
# A skip would mean the display did not reach the program: that is a failure here.
if grep -q '\[  SKIPPED \]' <<<"$output"; then exit 1; fi
grep -q '\[  PASSED  \] [1-9]' <<<"$output"
