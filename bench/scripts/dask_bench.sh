#!/usr/bin/env bash
# The distributed job's benchmark: twinsift-dask on a generated UK file on a
# local cluster of two worker processes (or the scheduler given), with
# --measure: the whole job's wall time, each step's time, the bytes each
# pass shuffles and each worker's peak memory. It checks the outputs against
# twinsift --batch's when batch_bench.sh left them beside the input.
#
#   bench/scripts/dask_bench.sh [-b BUILD] [-s SCHEDULER] [RECORDS]   (default 1000000)
#
# The input is made with make_records --seed 1 in $TWINSIFT_BENCH_DIR
# (default /tmp/twinsift-bench), as batch_bench.sh makes it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build
scheduler=()
while getopts "b:s:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    s) scheduler=(--scheduler "$OPTARG") ;;
    *) echo "usage: $0 [-b BUILD] [-s SCHEDULER] [RECORDS]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
n=${1:-1000000}
dir=${TWINSIFT_BENCH_DIR:-/tmp/twinsift-bench}
mkdir -p "$dir"
input="$dir/uk_$n.csv"
[ -f "$input" ] || "$build/bin/make_records" --sources data/sources --nationality UK --records "$n" --seed 1 \
                     --out "$input" 2>/dev/null
log="$dir/uk_${n}_dask.log"
workers=()
[ ${#scheduler[@]} -eq 0 ] && workers=(--workers 2)
start=$(date +%s.%N)
/usr/bin/time -v "$build/bin/twinsift-dask" "$input" --nationality UK "${workers[@]}" "${scheduler[@]}" --measure \
  --unique "$dir/uk_${n}_dask_unique.csv" --pairs "$dir/uk_${n}_dask_pairs.csv" > /dev/null 2> "$log"
end=$(date +%s.%N)
echo "== $n UK records on Dask ($input)"
grep -E '^twinsift-dask: ' "$log" | sed 's/^twinsift-dask: /   /'
awk -v s="$start" -v e="$end" -v n="$n" 'BEGIN { t = e - s; printf "   whole job: %.1f s, %.0f records a second\n", t, n / t }'
for f in unique pairs; do
  if [ -f "$dir/uk_${n}_$f.csv" ]; then
    if cmp -s "$dir/uk_${n}_$f.csv" "$dir/uk_${n}_dask_$f.csv"; then echo "   $f: the same as twinsift --batch's"
    else echo "   $f: DIFFERS from twinsift --batch's"; exit 1; fi
  fi
done
