#!/usr/bin/env bash
# Runs every test: installs what is missing, builds each configuration and runs its tests, each
# test once, in the build that can run it.
#   native        the portable core with the system compiler, optimised: the programs the
#                 benchmark measures; its tests are the same cases native-asan runs
#   native-asan   every native test, under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz          every libFuzzer target for VELMORA_FUZZ_SECONDS (30) each; a finding fails
#   win32         Setup.exe for 32-bit Windows (the product), its tests under Wine
#   win64         the same code for 64-bit Windows: where this host cannot run 32-bit Linux
#                 programs (so no wine32), the Windows tests run in this build under 64-bit Wine,
#                 and the win32 build is the product and its image check only
#   bench         the benchmark on small inputs (scripts/bench.sh): it must measure every figure
#                 and print its table; no figure is judged here
# Lists every skipped test with its reason (the public ZIP corpus missing, a tool missing, ...),
# then ends with one line: "N passed, M failed" (a skipped test is neither). Nothing it starts
# outlives it: every Wine process of the build folder is stopped at the end.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=build-steps.sh
source scripts/build-steps.sh

bash scripts/install-deps.sh || { echo "dependency installation failed"; echo "0 passed, 1 failed"; exit 1; }
export CTEST_OUTPUT_ON_FAILURE=1
jobs=${VELMORA_JOBS:-$(nproc)}
# Also for the builds inside a build (the distribution's distcheck for this machine).
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

mkdir -p build
passed=0
failed=0
failures=()
skipped=()
stage_times=()
# Nothing the run starts outlives it, however it ends (see also the end of the run).
trap 'cmake/wine-stop-under.sh "$root/build" >/dev/null 2>&1' EXIT

# Sets cpu to the processor time (user and system, whole seconds) of every finished child of
# this shell so far: beside the wall time it shows how much of a step was waiting for a busy
# machine. (`times` runs here and writes to a file: in a pipe or $(...) it would run in a new
# process, which has no children yet.)
cpu_now() {
  times >build/times.txt
  cpu=$(awk 'NR == 2 { split($1 " " $2, t, /[ms ]+/); printf "%d\n", t[1] * 60 + t[2] + t[3] * 60 + t[4] }' build/times.txt)
}
# Marks the start of a step; note_time LABEL adds "LABEL: N s (processor M s)" for the list at
# the end.
start_step() { cpu_now; step_start=$SECONDS step_cpu=$cpu; }
note_time() { cpu_now; stage_times+=("$1: $((SECONDS - step_start)) s (processor $((cpu - step_cpu)) s)"); }
# Runs a step and notes its time.
timed() {
  local label=$1 status=0
  shift
  start_step
  "$@" || status=$?
  note_time "$label"
  return "$status"
}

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

# Configures and builds a configuration (the targets given after --target, else all). A
# configuration that does not build counts as one failure.
build_config() {
  local preset=$1; shift
  local configure_args=() build_args=()
  while [ $# -gt 0 ] && [ "$1" != --target ]; do configure_args+=("$1"); shift; done
  build_args=("$@")
  mkdir -p build
  echo "=== $preset"
  if ! timed "$preset configure" configure_preset "$preset" "build/$preset.configure.log" "${configure_args[@]}"; then
    tail -n 30 "build/$preset.configure.log"; failed=$((failed + 1)); failures+=("$preset: configure"); return 1
  fi
  if ! timed "$preset build" build_preset "$preset" "build/$preset.build.log" "$jobs" "${build_args[@]}"; then
    grep -E 'error|Error' "build/$preset.build.log" | head -n 30; failed=$((failed + 1)); failures+=("$preset: build"); return 1
  fi
}

# Runs a built configuration's tests and counts ctest's results.
test_config() {
  local preset=$1
  local log="build/$preset.test.log"
  # Tests under Wine run side by side where their prefixes allow (tests/CMakeLists.txt).
  start_step
  ctest --test-dir "build/$preset" -j "$jobs" --timeout 600 2>&1 | tee "$log" | grep -vE '^ +Start |Passed +[0-9.]+ sec$'
  note_time "$preset tests"
  # Whatever a test left running in its prefix (a test ended by its timeout) ends with the run.
  cmake/wine-stop-under.sh "build/$preset"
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

run_config() {
  build_config "$@" && test_config "$1"
}

# Runs the fuzz targets for a short while each: every target without a finding counts as passed.
run_fuzz() {
  echo "=== fuzz"
  local log=build/fuzz.test.log
  mkdir -p build
  start_step
  bash scripts/fuzz.sh "${VELMORA_FUZZ_SECONDS:-30}" 2>&1 | tee "$log"
  note_time "fuzz build and runs"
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

# The benchmark on small inputs with the programs the test run built: one test, passed when it
# measured every figure and printed its table.
run_bench() {
  echo "=== bench"
  local log=build/bench.test.log status=0
  timed "bench" env BENCH_SIZE=small BENCH_RUNS=1 BENCH_OUT="$root/build/bench-small" \
    BENCH_NATIVE_BUILD="$root/build/native" BENCH_WINDOWS_BUILD="$root/build/$wine_config" \
    BENCH_PRODUCT_BUILD="$root/build/win32" bash scripts/bench.sh >"$log" 2>&1 || status=$?
  grep -E '^(\||Extraction benchmark|archive:|bench:)' "$log"
  if [ "$status" -eq 0 ] && grep -q '^| window shown: Setup.exe / minimal' "$log"; then
    passed=$((passed + 1))
  else
    tail -n 20 "$log"; failed=$((failed + 1)); failures+=("bench: did not run to its table (build/bench.test.log)")
  fi
}

wine_config=$(bash scripts/wine-preset.sh)
if [ "${VELMORA_WINE_BUILD:-}" = win64 ]; then
  echo "note: VELMORA_WINE_BUILD=win64: the Windows tests run in the win64 build"
elif [ "$wine_config" != win32 ]; then
  echo "note: this kernel cannot run 32-bit programs; the Windows tests run in the win64 build"
fi

# The optimised native build's programs, which the benchmark measures; its tests are the same
# cases as native-asan's, which runs them under the sanitizers.
build_config native --target bench_programs
run_config native-asan
run_fuzz
if [ "$wine_config" = win32 ]; then
  run_config win32 -DVELMORA_WINE_TESTS=ON
else
  run_config win32 -DVELMORA_WINE_TESTS=OFF
  run_config win64 -DVELMORA_WINE_TESTS=ON
fi
run_bench
# Any Wine process of a prefix in build/ left running (a test ended by its timeout) ends here,
# through its prefix's server or by its id.
cmake/wine-stop-under.sh "$root/build"

echo
echo "times (wall, and processor time of the processes it waited for):"
printf '  %s\n' "${stage_times[@]}"
echo "  the whole run: $SECONDS s"
for s in "${skipped[@]}"; do echo "skipped: $s"; done
for f in "${failures[@]}"; do echo "failed: $f"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
