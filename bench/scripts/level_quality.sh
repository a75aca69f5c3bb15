#!/usr/bin/env bash
# Matching quality at every level: twinsift --batch at the person, family,
# household and company levels on generated UK and US files with business
# records, each run scored against that level's true entities (the record
# generator's --entities file) by scripts/level_quality.py. Prints a
# Markdown table, one row per file and level: pairs found, their precision,
# recall and F1, records deleted, the deletion's precision and the true
# entities lost.
#
#   bench/scripts/level_quality.sh [-b BUILD_DIR] [-t TWINSIFT] [-m MAKE_RECORDS]
#                                  [-n UK|US] [-p BUSINESS_PERCENT] [-l LEVELS] [SIZE] [-- TWINSIFT_OPTION...]
#
# SIZE is the records of each file (default 20000), made by make_records with
# seed 1 and --businesses BUSINESS_PERCENT (default 20). Each run gives only
# --level (the level's own defaults otherwise) and --nationality; the options
# after "--" go to every twinsift run unchanged (e.g. -- --match-premise yes).
# -n picks one nationality (default both), -l the levels (default
# "person family household company"). TWINSIFT and MAKE_RECORDS default
# to BUILD_DIR/bin (BUILD_DIR default build-rel); twinsift finds its
# reference data beside itself. The files are kept in $TWINSIFT_BENCH_DIR
# (default /tmp/twinsift-bench) under levels/, each run's pairs and records in
# a folder of its own there, named at the end. Needs python3.
set -euo pipefail
cd "$(dirname "$0")/../.."
usage() {
  echo "usage: $0 [-b BUILD_DIR] [-t TWINSIFT] [-m MAKE_RECORDS] [-n UK|US] [-p BUSINESS_PERCENT] [-l LEVELS] [SIZE] [-- TWINSIFT_OPTION...]" >&2
  exit 2
}
# The options after "--" are twinsift's; the script's own come before.
own=() extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    extra=("$@")
    break
  fi
  own+=("$1")
  shift
done
set -- "${own[@]}"
build=build-rel
twinsift= make_records=
nationalities=(UK US)
businesses=20
levels=(person family household company)
while getopts "b:t:m:n:p:l:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    t) twinsift=$OPTARG ;;
    m) make_records=$OPTARG ;;
    n) case $OPTARG in UK|US) nationalities=("$OPTARG") ;; *) usage ;; esac ;;
    p) businesses=$OPTARG ;;
    l) read -r -a levels <<< "$OPTARG"
       for l in "${levels[@]}"; do case $l in person|family|household|company) ;; *) usage ;; esac; done ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
size=${1:-20000}
case $size in '' | *[!0-9]*) usage ;; esac
twinsift=${twinsift:-$build/bin/twinsift}
make_records=${make_records:-$build/bin/make_records}
for tool in "$twinsift" "$make_records"; do
  [ -x "$tool" ] || { echo "level_quality: $tool is missing" >&2; exit 1; }
done
dir=${TWINSIFT_BENCH_DIR:-/tmp/twinsift-bench}/levels
mkdir -p "$dir"
runs=$(mktemp -d "$dir/runs.XXXXXX")
# A program or engine rebuilt while the runs go would mix two builds in one
# table: their times are taken before and after.
stamp() { stat -c '%n of %y' "$twinsift" "$(dirname "$twinsift")"/liblorvexactivex.so 2>/dev/null || true; }
built=$(stamp)
export QT_QPA_PLATFORM=offscreen
export TWINSIFT_WORKDIR=${TWINSIFT_WORKDIR:-$dir/work}
mkdir -p "$TWINSIFT_WORKDIR"

files="${nationalities[0]} files"
[ ${#nationalities[@]} -eq 1 ] || files="UK and US files"
echo "$files of $size records (make_records --seed 1 --businesses $businesses), twinsift --batch at each" \
     "level with its defaults${extra[*]:+ and ${extra[*]}}; bench at $(git rev-parse --short HEAD 2>/dev/null || echo '?')"
echo
python3 bench/scripts/level_quality.py --header
for nationality in "${nationalities[@]}"; do
  tag=$(echo "$nationality" | tr 'A-Z' 'a-z')_${size}_b${businesses}
  input="$dir/$tag.csv"
  # Made every time: cheap beside the runs, and never a file of an older generator.
  "$make_records" --sources data/sources --nationality "$nationality" --records "$size" --seed 1 \
      --businesses "$businesses" --out "$input" --entities "$dir/$tag.entities.csv" 2>/dev/null
  for level in "${levels[@]}"; do
    out="$runs/${tag}_$level"
    if ! "$twinsift" --batch "$input" --nationality "$nationality" --level "$level" "${extra[@]}" \
        --pairs "$out.pairs.csv" --all "$out.all.csv" > /dev/null 2> "$out.log"; then
      echo "level_quality: twinsift failed at the $level level on $input; the end of $out.log:" >&2
      grep -v '%$' "$out.log" | tail -n 15 >&2
      exit 1
    fi
    # "N pairs found at level L, minimum score S" and "... records deleted at score D".
    min=$(sed -n 's/^twinsift: .* pairs found at level .*, minimum score \([0-9]*\).*/\1/p' "$out.log" | tail -n 1)
    del=$(sed -n 's/^twinsift: .* records deleted at score \([0-9]*\).*/\1/p' "$out.log" | tail -n 1)
    python3 bench/scripts/level_quality.py "$dir/$tag.entities.csv" "$level" "$out.pairs.csv" "$out.all.csv" \
        --label "$nationality" --scores "${min:-?} / ${del:-?}" --input "$input"
  done
done
echo
echo "level_quality: the runs' pairs, records and logs are in $runs; the build:" $built >&2
if [ "$(stamp)" != "$built" ]; then
  echo "level_quality: twinsift or its engine was rebuilt during the runs: the table mixes two builds" >&2
  exit 1
fi
