#!/usr/bin/env bash
# Builds everything and runs the main job on the bundled UK sample: the
# whole deduplication without a window (twinsift --batch) over
# samples/uk_sample.csv, writing the unique records, the deleted records,
# the matching pairs and a PDF summary report into build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
out=build/demo
mkdir -p "$out"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The work tables of the demo stay apart from a user's own.
export TWINSIFT_WORKDIR=${TWINSIFT_WORKDIR:-$PWD/build/demo/work}
build/bin/twinsift --batch samples/uk_sample.csv \
  --unique "$out/uk_unique.csv" --deleted "$out/uk_deleted.csv" \
  --pairs "$out/uk_pairs.csv" --summary-report "$out/uk_summary.pdf" --pairs-report "$out/uk_pairs_report.pdf"
echo
echo "demo: $(($(wc -l < samples/uk_sample.csv) - 1)) records in samples/uk_sample.csv"
echo "demo: $(($(wc -l < "$out/uk_unique.csv") - 1)) unique records     -> $out/uk_unique.csv"
echo "demo: $(($(wc -l < "$out/uk_deleted.csv") - 1)) deleted duplicates -> $out/uk_deleted.csv"
echo "demo: $(($(wc -l < "$out/uk_pairs.csv") - 1)) matching pairs     -> $out/uk_pairs.csv"
echo "demo: summary report -> $out/uk_summary.pdf, pairs report -> $out/uk_pairs_report.pdf"
