#!/usr/bin/env bash
# Runs every test: installs what is missing, builds each configuration and runs its tests.
#   native        the portable core with the system compiler
#   native-asan   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   win32         Setup.exe for 32-bit Windows (the product), its tests under Wine
#   fuzz          every libFuzzer target for VELMORA_FUZZ_SECONDS (30) each; a finding fails
#   win64         the same code for 64-bit Windows: where this host cannot run 32-bit Linux
#                 programs (so no wine32), the Windows tests run in this build under 64-bit Wine
# Lists every skipped test with its reason (the public ZIP corpus missing, a tool missing, ...),
# then ends with one line: "N passed, M failed" (a skipped test is neither).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh || { echo "dependency installation failed"; echo "0 passed, 1 failed"; exit 1; }
export CTEST_OUTPUT_ON_FAILURE=1
jobs=${VELMORA_JOBS:-$(nproc)}

passed=0
failed=0
failures=()
skipped=()

# The reason a skipped test gave: the line after GoogleTest's "file:line: Skipped", or a
# script's "skipped: ..." line, from CTest's log of the run. Args: LastTest.log, test number.
skip_reason() {
  awk -v number="$2" '
    $0 ~ "^" number "/[0-9]+ Testing: " { inside = 1; next }
    inside && /^[0-9]+\/[0-9]+ Testing: / { exit }
    inside && take { print; found = 1; exit }
    inside && /: Skipped$/ { take = 1; next }
    inside && /^skipped: / { sub(/^skipped: /, ""); print; found = 1; exit }
    END { if (!found) print "no reason given" }
  ' "$1"
}

# Runs one configuration: configure, build, test. Counts ctest's results; a configuration that
# does not build counts as one failure.
run_config() {
  local preset=$1; shift
  local log="build/$preset.test.log"
  mkdir -p build
  echo "=== $preset"
  if ! cmake --preset "$preset" "$@" >"build/$preset.configure.log" 2>&1; then
    tail -n 30 "build/$preset.configure.log"; failed=$((failed + 1)); failures+=("$preset: configure"); return
  fi
  if ! cmake --build --preset "$preset" -j "$jobs" >"build/$preset.build.log" 2>&1; then
    grep -E 'error|Error' "build/$preset.build.log" | head -n 30; failed=$((failed + 1)); failures+=("$preset: build"); return
  fi
  # No test depends on a prefix left from an earlier run: each run starts from a fresh copy.
  cmake/wine-stop.sh "build/$preset/wineprefix"
  rm -rf "build/$preset/wineprefix" "build/$preset/wineprefix.lock"
  # The Windows tests share one prefix (and its registry): they run one at a time.
  local test_jobs=$jobs
  case "$preset" in win*) test_jobs=1 ;; esac
  ctest --test-dir "build/$preset" -j "$test_jobs" --timeout 600 2>&1 | tee "$log" | grep -vE '^ +Start |Passed +[0-9.]+ sec$'
  local summary total bad
  summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    failed=$((failed + 1)); failures+=("$preset: ctest did not finish"); return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
  # CTest counts a skipped test among the passed ones; here it is listed apart.
  local number name count=0
  while IFS=$'\t' read -r number name; do
    [ -n "$number" ] || continue
    count=$((count + 1))
    skipped+=("$preset: ${name%%  #*}: $(skip_reason "build/$preset/Testing/Temporary/LastTest.log" "$number")")
  done < <(sed -nE 's/^[[:space:]]*([0-9]+) - (.*) \(Skipped\)$/\1\t\2/p' "$log")
  passed=$((passed + total - bad - count))
  failed=$((failed + bad))
  [ "$bad" -eq 0 ] || failures+=("$preset: $bad test(s)")
}

# Runs the fuzz targets for a short while each: every target without a finding counts as passed.
run_fuzz() {
  echo "=== fuzz"
  local log=build/fuzz.test.log
  mkdir -p build
  bash scripts/fuzz.sh "${VELMORA_FUZZ_SECONDS:-30}" 2>&1 | tee "$log"
  local clean findings
  clean=$(grep -cE '^fuzz [a-z_]+: .* 0 findings$' "$log")
  findings=$(grep -cE '^fuzz [a-z_]+: FINDING' "$log")
  passed=$((passed + clean))
  local note
  note=$(sed -nE 's/^fuzz zip_reader: (no ZIP corpus at .*)$/\1/p' "$log")
  [ -z "$note" ] || skipped+=("fuzz: the ZIP corpus as zip_reader seeds: $note")
  if ! grep -qE '^fuzz: [0-9]+ target' "$log"; then
    failed=$((failed + 1)); failures+=("fuzz: did not run"); return
  fi
  failed=$((failed + findings))
  [ "$findings" -eq 0 ] || failures+=("fuzz: $findings target(s) with findings")
}

wine_config=$(bash scripts/wine-preset.sh)
[ "$wine_config" = win32 ] ||
  echo "note: this kernel cannot run 32-bit programs; the Windows tests run in the win64 build"

run_config native
run_config native-asan
run_fuzz
if [ "$wine_config" = win32 ]; then
  run_config win32 -DVELMORA_WINE_TESTS=ON
else
  run_config win32 -DVELMORA_WINE_TESTS=OFF
  run_config win64 -DVELMORA_WINE_TESTS=ON
fi

echo
for s in "${skipped[@]}"; do echo "skipped: $s"; done
for f in "${failures[@]}"; do echo "failed: $f"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
