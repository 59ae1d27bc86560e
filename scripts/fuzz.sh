#!/usr/bin/env bash
# Runs every libFuzzer target (the fuzz preset: clang, ASan, UBSan) for a given time each, as
# many side by side as there are cores (VELMORA_JOBS),
# starting from the seeds in tests/fuzz/seeds/<name> (for the reader: the tests' own archives,
# made by make_test_archives, two made by tests/fuzz/make_zip_seeds.py, and the public ZIP
# corpus when it is beside the project), with
# the target's dictionary when there is one. Prints one line per target with its executions, their
# rate and findings; exits non-zero when any target found something. Findings are saved to
# build/fuzz-runs/findings/<name>-crash-..., the grown corpus to build/fuzz-runs/corpus/<name>.
#
#   bash scripts/fuzz.sh                 # 30 s per target (as CI runs it)
#   bash scripts/fuzz.sh 600             # the long run: 10 minutes per target
#   bash scripts/fuzz.sh 60 mask_fuzzer  # one target
#
# Reproduce a finding: build/fuzz/tests/fuzz/<name> build/fuzz-runs/findings/<file>
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-30}
shift || true
corpus_zip=${VELMORA_ZIP_CORPUS:-$root/../shared/corpus/zip}
jobs=${VELMORA_JOBS:-$(nproc)}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(cd tests/fuzz && ls *_fuzzer.cpp | sed 's/\.cpp$//')

# Only the fuzz targets and the seed maker: the tools in src/ are not fuzzed.
mkdir -p build
build_start=$SECONDS
cmake --preset fuzz >build/fuzz.configure.log 2>&1 ||
  { cat build/fuzz.configure.log; echo "fuzz: configure failed"; exit 2; }
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}" make_test_archives >build/fuzz.build.log 2>&1 ||
  { grep -E 'error' build/fuzz.build.log | head -n 30; echo "fuzz: build failed"; exit 2; }
echo "fuzz: built in $((SECONDS - build_start)) s"

bin=build/fuzz/tests/fuzz
runs=build/fuzz-runs
mkdir -p "$runs/findings" "$runs/logs"

# The reader's seeds, in one flat folder (libFuzzer does not recurse): the archives the
# repository makes, and the corpus archives when the corpus is there.
zip_seeds="$runs/seeds/zip_reader"
if [[ " ${targets[*]} " == *" zip_reader_fuzzer "* ]]; then
  rm -rf "$zip_seeds" "$runs/seeds/made"
  mkdir -p "$zip_seeds"
  build/fuzz/tests/helpers/make_test_archives/make_test_archives "$runs/seeds/made" ||
    { echo "fuzz: make_test_archives failed"; exit 2; }
  cp -f "$runs/seeds/made"/*.zip "$zip_seeds/"
  # A bomb and an entry of more than 2 GiB: no input may stop the target for its memory or time.
  python3 tests/fuzz/make_zip_seeds.py "$zip_seeds" || { echo "fuzz: make_zip_seeds.py failed"; exit 2; }
  if [ -d "$corpus_zip" ]; then
    find "$corpus_zip" -name '*.zip' -exec cp -f {} "$zip_seeds/" \;
  else
    echo "fuzz zip_reader: no ZIP corpus at $corpus_zip; seeded from the archives the repository makes only"
  fi
fi

# Fuzzes one target; prints its line and returns non-zero on a finding.
fuzz_target() {
  local target=$1 name=${1%_fuzzer}
  local corpus="$runs/corpus/$name" seeds=()
  mkdir -p "$corpus"
  [ -d "tests/fuzz/seeds/$name" ] && seeds+=("tests/fuzz/seeds/$name")
  [ "$name" = zip_reader ] && seeds+=("$zip_seeds")
  local options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
                 -artifact_prefix="$runs/findings/$name-")
  [ -f "tests/fuzz/dict/$name.dict" ] && options+=(-dict="tests/fuzz/dict/$name.dict")
  local log="$runs/logs/$name.log" status executions rate coverage
  "$bin/$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1
  status=$?
  executions=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
  rate=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
  coverage=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+')
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${executions:-?} executions in ${seconds} s (${rate:-?} a second), coverage ${coverage:-?} edges, 0 findings"
  else
    echo "fuzz $name: FINDING (exit $status) after ${executions:-?} executions; log: $log"
    grep -E 'ERROR: |property violated|SUMMARY|Test unit written' "$log" | head -n 10 | sed 's/^/  /'
    return 1
  fi
}

# Each target is one process on one core: as many run side by side as there are jobs, each for
# its full time; their lines are printed in the targets' order.
failed=0
pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fuzz_target "$target" >"$runs/logs/${target%_fuzzer}.line" &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=$((failed + 1))
  cat "$runs/logs/${targets[$i]%_fuzzer}.line"
done
echo "fuzz: ${#targets[@]} target(s), $failed with findings"
[ "$failed" -eq 0 ]
