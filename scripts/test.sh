#!/usr/bin/env bash
# Builds everything and runs every test; then builds the engine, its data and
# its tools again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs their tests once more (TWINSIFT_SKIP_SANITIZE=1 skips that stage).
set -euo pipefail
cd "$(dirname "$0")/.."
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
