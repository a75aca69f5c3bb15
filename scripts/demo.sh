#!/usr/bin/env bash
# Builds everything and runs the main job on the bundled UK sample: the
# engine's key generation over samples/engine/uk_records.csv, written to
# build/demo/uk_keys.csv.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p build/demo
build/bin/lorvex generate --data build/bin/DATUK samples/engine/uk_records.csv > build/demo/uk_keys.csv
echo "demo: keys of $(($(wc -l < build/demo/uk_keys.csv) - 1)) records written to build/demo/uk_keys.csv"
