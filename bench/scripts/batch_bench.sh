#!/usr/bin/env bash
# The whole-job benchmark: twinsift --batch on generated UK files of the
# given sizes (default 10,000, 100,000 and 1,000,000 records), printing the
# time of each step (wall clock and processor), records and comparisons a
# second, peak resident memory and the pairs' precision and recall against
# the true clusters. TWINSIFT_WORKER_THREADS=N in the environment sets the
# engine's worker threads (0: one thread for everything).
#
#   bench/scripts/batch_bench.sh [-b BUILD_DIR] [-n UK|US] [SIZE...]
#
# BUILD_DIR (default build-rel) must hold a Release build of twinsift, the
# engine library, the reference data and make_records (cmake -S . -B build-rel
# -G Ninja -DCMAKE_BUILD_TYPE=Release; ninja -C build-rel twinsift
# lorvexactivex refdata make_records). Generated files are kept in
# $TWINSIFT_BENCH_DIR (default /tmp/twinsift-bench) and made again only when
# missing. Needs GNU time (/usr/bin/time) and python3.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-rel
nationality=UK
while getopts "b:n:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) nationality=$OPTARG ;;
    *) echo "usage: $0 [-b BUILD_DIR] [-n UK|US] [SIZE...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
dir=${TWINSIFT_BENCH_DIR:-/tmp/twinsift-bench}
mkdir -p "$dir"
for tool in "$build/bin/twinsift" "$build/bin/make_records" "$build/bin/liblorvexactivex.so" /usr/bin/time; do
  [ -e "$tool" ] || { echo "batch_bench: $tool is missing" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
export TWINSIFT_WORKDIR="$dir/work"

for n in "${sizes[@]}"; do
  tag=$(echo "$nationality" | tr 'A-Z' 'a-z')
  input="$dir/${tag}_$n.csv"
  [ -f "$input" ] || "$build/bin/make_records" --sources data/sources --nationality "$nationality" \
                       --records "$n" --seed 1 --out "$input" 2>/dev/null
  log="$dir/${tag}_$n.log"
  start=$(date +%s.%N)
  if ! /usr/bin/time -v "$build/bin/twinsift" --batch "$input" --nationality "$nationality" \
      --unique "$dir/${tag}_${n}_unique.csv" --pairs "$dir/${tag}_${n}_pairs.csv" > /dev/null 2> "$log"; then
    echo "batch_bench: twinsift failed on $input; the end of $log:" >&2
    grep -v '%$' "$log" | tail -n 15 >&2
    exit 1
  fi
  end=$(date +%s.%N)
  echo "== $n $nationality records ($input)"
  grep -E '^twinsift: (import|matching|deletion|output)' "$log" | sed 's/^twinsift: /   /'
  grep -E '^twinsift: matching: [0-9]' "$log" | awk '{ s = $3; c = $5; if (s > 0) printf "   matching: %.0f comparisons a second\n", c / s }'
  awk -v s="$start" -v e="$end" -v n="$n" 'BEGIN { t = e - s; printf "   whole job: %.1f s, %.0f records a second\n", t, n / t }'
  # The processor time is the steadier figure on a machine shared with other work.
  awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } /Percent of CPU/ { p = $2 }
              END { printf "   processor time: %.1f s user, %.1f s system (%s of one core)\n", u, s, p }' "$log"
  grep -E 'Maximum resident set size' "$log" | awk '{ printf "   peak resident memory: %.0f MB\n", $6 / 1024 }'
  python3 bench/scripts/pair_quality.py "$dir/${tag}_${n}_pairs.csv" "${input%.csv}.clusters.csv" | sed 's/^/   /'
done
