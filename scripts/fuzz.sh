#!/usr/bin/env bash
# Runs every libFuzzer target (the fuzz preset: clang, ASan, UBSan) for a given time each,
# starting from the seeds in tests/fuzz/seeds/<name> (for the reader: the tests' own archives,
# made by make_test_archives, and the public ZIP corpus when it is beside the project), with
# the target's dictionary when there is one. Prints one line per target with its executions and
# findings; exits non-zero when any target found something. Findings are saved to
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

mkdir -p build
cmake --preset fuzz >build/fuzz.configure.log 2>&1 ||
  { cat build/fuzz.configure.log; echo "fuzz: configure failed"; exit 2; }
cmake --build --preset fuzz -j "$jobs" >build/fuzz.build.log 2>&1 ||
  { grep -E 'error' build/fuzz.build.log | head -n 30; echo "fuzz: build failed"; exit 2; }

bin=build/fuzz/tests/fuzz
runs=build/fuzz-runs
mkdir -p "$runs/findings" "$runs/logs"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(cd tests/fuzz && ls *_fuzzer.cpp | sed 's/\.cpp$//')

failed=0
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  corpus="$runs/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds+=("tests/fuzz/seeds/$name")
  if [ "$name" = zip_reader ]; then
    # One flat seed folder (libFuzzer does not recurse): the archives the repository makes, and
    # the corpus archives when the corpus is there.
    seed_dir="$runs/seeds/zip_reader"
    rm -rf "$seed_dir" "$runs/seeds/made"
    mkdir -p "$seed_dir"
    if ! build/fuzz/tests/helpers/make_test_archives/make_test_archives "$runs/seeds/made"; then
      echo "fuzz: make_test_archives failed"; exit 2
    fi
    cp -f "$runs/seeds/made"/*.zip "$seed_dir/"
    if [ -d "$corpus_zip" ]; then
      find "$corpus_zip" -name '*.zip' -exec cp -f {} "$seed_dir/" \;
    else
      echo "fuzz $name: no ZIP corpus at $corpus_zip; seeded from the archives the repository makes only"
    fi
    seeds+=("$seed_dir")
  fi
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
           -artifact_prefix="$runs/findings/$name-")
  [ -f "tests/fuzz/dict/$name.dict" ] && options+=(-dict="tests/fuzz/dict/$name.dict")
  log="$runs/logs/$name.log"
  "$bin/$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1
  status=$?
  executions=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
  coverage=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+')
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${executions:-?} executions in ${seconds} s, coverage ${coverage:-?} edges, 0 findings"
  else
    failed=$((failed + 1))
    echo "fuzz $name: FINDING (exit $status) after ${executions:-?} executions; log: $log"
    grep -E 'ERROR: |property violated|SUMMARY|Test unit written' "$log" | head -n 10 | sed 's/^/  /'
  fi
done
echo "fuzz: ${#targets[@]} target(s), $failed with findings"
[ "$failed" -eq 0 ]
