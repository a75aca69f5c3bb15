#!/usr/bin/env python3
"""Matching quality of one twinsift --batch run at one level, against the
true entities of that level.

    level_quality.py --header
    level_quality.py ENTITIES.csv LEVEL PAIRS.csv ALL.csv [--label TEXT]
                     [--scores TEXT] [--input INPUT.csv] [--examples N]

ENTITIES.csv is the record generator's `--entities` output (Ref, Cluster,
Family, Household, Company); LEVEL is person, family, household or company
and picks the column (person: Cluster). PAIRS.csv is the run's `--pairs`
output (Ref1, Ref2, MatchScore, ...), ALL.csv its `--all` output: every
record in the input's order with the DELFLAG column, "D" on the records the
global deletion removed. References are line numbers, the header being
line 1.

Prints one Markdown table row (`--header` prints the table's head), the
row's first cells being --label (the file) and --scores (the run's minimum
and deletion scores, as the caller read them from the run's log):

- pairs found, and their precision, recall and F1: a pair is true when both
  records share the level's entity; the true pairs are every two records of
  an entity;
- records deleted; the deletion's precision: the share of the deleted
  records whose entity still has a record that was kept (at the person
  level, with the entities' Persons column: whose people are all still
  named by a kept record, a joint record naming both of a couple); its recall: the
  records rightly deleted over those a perfect deletion removes (every
  record of an entity but one); the entities lost: entities none of whose
  records was kept.

With --input (the file the run read) the records of ALL.csv are checked
against it, and with --examples N the first N wrong deletions (a deleted
record whose entity was lost) are printed after the row with the pair that
deleted it: the deletion keeps a pair's first record (the lower reference)
and deletes the second, walking the pairs in order of the first, so the
record that deleted it is its partner of lowest reference that was kept.
"""
import csv
import sys
from collections import defaultdict

COLUMN = {"person": "Cluster", "family": "Family", "household": "Household", "company": "Company"}
HEAD = ("| file | level | scores | pairs found | true pairs | precision | recall | F1 "
        "| deleted | deletion precision | deletion recall | entities lost |\n"
        "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")


def read_entities(path, level):
    """Each record's entity at the level and, where the file gives them, the
    people it names (a joint record names the two of the couple)."""
    entity, persons = {}, {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            ref = int(row["Ref"])
            entity[ref] = row[COLUMN[level]]
            if row.get("Persons"):
                persons[ref] = frozenset(row["Persons"].split("+"))
    return entity, persons


def person_deletions(persons, deleted):
    """The deletion at the person level, by the people the records name: a
    deleted record is right when every person it names is still named by a
    kept record (one of a couple deleted beside their joint record loses
    nobody; a joint record deleted beside one of the two loses the other).
    Returns (the wrong deletions, people lost, what a perfect deletion removes:
    every record but one record a couple with a joint record and one a
    person named by no joint record)."""
    named = set()
    for ref, people in persons.items():
        if ref not in deleted:
            named |= people
    wrong = {ref for ref in deleted if not persons[ref] <= named}
    everyone = set().union(*persons.values())
    couples = {people for people in persons.values() if len(people) > 1}
    in_couples = set().union(*couples) if couples else set()
    least_kept = len(couples) + len(everyone - in_couples)
    return wrong, len(everyone - named), len(persons) - least_kept


def read_pairs(path):
    pairs = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            a, b = int(row["Ref1"]), int(row["Ref2"])
            if a > b:
                a, b = b, a
            if a != b:
                pairs[(a, b)] = int(row["MatchScore"])
    return pairs


def read_deleted(path, records, input_path):
    """The references of the records ALL.csv marks as deleted."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0][-1] != "DELFLAG":
        sys.exit(f"level_quality: {path} has no DELFLAG column (the --all output of twinsift --batch)")
    if len(rows) - 1 != records:
        sys.exit(f"level_quality: {path} holds {len(rows) - 1} records, the entities {records}")
    if input_path:
        with open(input_path, newline="") as f:
            source = list(csv.reader(f))
        for ref, (a, b) in enumerate(zip(source[1:], rows[1:]), start=2):
            if a != b[:-1]:
                sys.exit(f"level_quality: record {ref} of {path} is not the input's: {b[:-1]} against {a}")
    return {ref for ref, row in enumerate(rows[1:], start=2) if row[-1].strip()}


def main(argv):
    if "--header" in argv:
        print(HEAD)
        return
    args, label, scores, input_path, examples = [], "", "", None, 0
    i = 1
    while i < len(argv):
        if argv[i] in ("--label", "--scores", "--input", "--examples") and i + 1 < len(argv):
            if argv[i] == "--label":
                label = argv[i + 1]
            elif argv[i] == "--scores":
                scores = argv[i + 1]
            elif argv[i] == "--input":
                input_path = argv[i + 1]
            else:
                examples = int(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) != 4 or args[1] not in COLUMN:
        sys.exit(__doc__)
    entities_path, level, pairs_path, all_path = args

    entity, persons = read_entities(entities_path, level)
    pairs = read_pairs(pairs_path)
    deleted = read_deleted(all_path, len(entity), input_path)

    members = defaultdict(list)
    for ref, e in entity.items():
        members[e].append(ref)
    true_pairs = sum(len(m) * (len(m) - 1) // 2 for m in members.values())
    found_true = sum(1 for a, b in pairs if entity.get(a) is not None and entity.get(a) == entity.get(b))
    precision = found_true / len(pairs) if pairs else 0.0
    recall = found_true / true_pairs if true_pairs else 0.0
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0

    kept_entities = {entity[ref] for ref in entity if ref not in deleted}
    lost = len([e for e in members if e not in kept_entities])
    wrong = {ref for ref in deleted if entity[ref] not in kept_entities}
    # What a perfect deletion removes: every record of an entity but one.
    duplicates = len(entity) - len(members)
    if level == "person" and len(persons) == len(entity):
        wrong, lost, duplicates = person_deletions(persons, deleted)
    right_deletions = len(deleted) - len(wrong)
    deletion_precision = right_deletions / len(deleted) if deleted else 1.0
    deletion_recall = right_deletions / duplicates if duplicates else 1.0

    print(f"| {label} | {level} | {scores} | {len(pairs):,} | {true_pairs:,} | {precision:.3f} | {recall:.3f} "
          f"| {f1:.3f} | {len(deleted):,} | {deletion_precision:.3f} | {deletion_recall:.3f} | {lost:,} |")

    if examples:
        show_wrong_deletions(entity, pairs, deleted, wrong, input_path, level, examples)


def show_wrong_deletions(entity, pairs, deleted, wrong, input_path, level, count):
    records = {}
    if input_path:
        with open(input_path, newline="") as f:
            for ref, row in enumerate(csv.reader(f), start=1):
                records[ref] = row
    partners = defaultdict(list)
    for (a, b), score in pairs.items():
        partners[b].append((a, score))
    shown = 0
    for ref in sorted(deleted):
        if ref not in wrong:
            continue
        keepers = sorted((a, s) for a, s in partners[ref] if a not in deleted)
        if not keepers:
            continue
        keep, score = keepers[0]
        print(f"  {level} wrong deletion: kept {keep} ({COLUMN[level]} {entity[keep]}), "
              f"deleted {ref} ({COLUMN[level]} {entity[ref]}), score {score}")
        for r in (keep, ref):
            if r in records:
                print(f"    {r}: {records[r]}")
        shown += 1
        if shown == count:
            break


if __name__ == "__main__":
    main(sys.argv)
