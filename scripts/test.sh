#!/usr/bin/env bash
# Builds everything and runs every test. Exit status: that of CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DTWINSIFT_BUILD_TESTS=ON
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
