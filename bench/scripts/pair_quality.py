#!/usr/bin/env python3
"""Precision and recall of the pairs a job found, against the true clusters.

    pair_quality.py PAIRS.csv CLUSTERS.csv [--min-score N]

PAIRS.csv is `twinsift --batch --pairs` output (Ref1, Ref2, MatchScore, ...);
CLUSTERS.csv is the record generator's (Ref, Cluster, Household). A found
pair is true when both records belong to one cluster (one person). Recall
counts the true pairs (every two records of a cluster) that were found.
Household pairs (same address, another person) are reported apart: they
are right at the household level and wrong at the person level.
"""
import csv
import sys
from collections import defaultdict


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    min_score = 0
    if "--min-score" in argv:
        min_score = int(argv[argv.index("--min-score") + 1])
    cluster, household = {}, {}
    members = defaultdict(int)
    with open(argv[2], newline="") as f:
        for row in csv.DictReader(f):
            ref = int(row["Ref"])
            cluster[ref] = row["Cluster"]
            household[ref] = row["Household"]
            members[row["Cluster"]] += 1
    true_pairs = sum(n * (n - 1) // 2 for n in members.values())
    found = same_person = same_household = 0
    with open(argv[1], newline="") as f:
        for row in csv.DictReader(f):
            if int(row["MatchScore"]) < min_score:
                continue
            a, b = int(row["Ref1"]), int(row["Ref2"])
            found += 1
            if cluster.get(a) == cluster.get(b):
                same_person += 1
            elif household.get(a) == household.get(b):
                same_household += 1
    precision = same_person / found if found else 0.0
    recall = same_person / true_pairs if true_pairs else 0.0
    print(f"pairs found {found}, true pairs {true_pairs}, found and true {same_person}, "
          f"same household but another person {same_household}")
    print(f"precision {precision:.3f}  recall {recall:.3f}")


if __name__ == "__main__":
    main(sys.argv)
