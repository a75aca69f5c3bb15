#!/usr/bin/env bash
# Checks the include floors (scripts/check_layers.sh); builds everything and
# runs every test; then builds the engine, its data and
# its tools again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs their tests once more (TWINSIFT_SKIP_SANITIZE=1 skips that stage);
# then builds the fuzz targets with clang and libFuzzer and runs each for a
# bounded time from its seed corpus (TWINSIFT_SKIP_FUZZ=1 skips that stage,
# TWINSIFT_FUZZ_SECONDS sets each target's time, 60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# The floors of app/ and the engine's public face, before anything is built.
bash scripts/check_layers.sh
bash scripts/build.sh -DTWINSIFT_BUILD_TESTS=ON
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600

if [ "${TWINSIFT_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== engine tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTWINSIFT_SANITIZE=ON \
        -DTWINSIFT_BUILD_APP=OFF -DTWINSIFT_BUILD_TESTS=ON >/dev/null
  cmake --build build-sanitize -j "$(nproc)"
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 600
fi

if [ "${TWINSIFT_SKIP_FUZZ:-0}" != 1 ]; then
  seconds=${TWINSIFT_FUZZ_SECONDS:-60}
  stage_start=$SECONDS
  echo "== fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer), ${seconds} s each"
  # A target per line: its name, its seed corpus (copied, so the tree is
  # never written) and its libFuzzer options; text_reader_fuzz, the import's
  # text reader, needs Qt Core alone. -timeout: an input that runs longer
  # than that is a failure.
  fuzz_targets=(
    "engine_fuzz  engine/fuzz/corpus/engine_fuzz"
    "address_fuzz engine/fuzz/corpus/address_fuzz -dict=engine/fuzz/address.dict"
    "compare_fuzz engine/fuzz/corpus/compare_fuzz -dict=engine/fuzz/address.dict"
    "working_copy_fuzz engine/fuzz/corpus/working_copy_fuzz"
    "text_reader_fuzz app/import/fuzz/corpus"
  )
  # -O1: under the sanitizers an unoptimised build runs several times slower.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DTWINSIFT_BUILD_FUZZ=ON -DTWINSIFT_BUILD_APP=OFF -DTWINSIFT_BUILD_TESTS=OFF >/dev/null
  names=()
  for entry in "${fuzz_targets[@]}"; do names+=("${entry%% *}"); done
  # The reference data folders (refdata) go beside the targets, which read them.
  cmake --build build-fuzz -j "$(nproc)" --target refdata "${names[@]}"
  scratch=$(mktemp -d)
  failed=()
  for entry in "${fuzz_targets[@]}"; do
    read -r name seeds options <<<"$entry"
    work=$scratch/$name
    mkdir -p "$work/corpus" "$work/crash"
    cp "$seeds"/* "$work/corpus/"
    # shellcheck disable=SC2086 # options are words
    if build-fuzz/bin/"$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
         -artifact_prefix="$work/crash/" $options "$work/corpus" >"$work/log" 2>&1; then
      done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -n 1 || true)
      read -r runs took < <(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 \2/p' "$work/log") || true
      cov=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$done_line")
      ft=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$done_line")
      corpus=$(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$done_line")
      echo "fuzz: $name: passed: $runs runs in $took s, coverage $cov edges and $ft features," \
           "corpus $corpus inputs from $(find "$seeds" -type f | wc -l) seeds"
    else
      echo "fuzz: $name: FAILED; the end of its log:"
      tail -n 80 "$work/log"
      for input in "$work"/crash/*; do
        [ -f "$input" ] || continue
        echo "fuzz: $name: failing input $(basename "$input") (base64): $(base64 -w0 "$input")"
      done
      failed+=("$name")
    fi
  done
  if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: failed: ${failed[*]} (logs and inputs in $scratch)"
    exit 1
  fi
  rm -rf "$scratch"
  echo "fuzz: every target passed; the stage took $((SECONDS - stage_start)) s"
fi
