"""twinsift-dask: the whole job of ``twinsift --batch`` on a Dask cluster.

The steps, and where each runs:

1. The plan (this process): ``twinsift --batch INPUT ... --plan FILE`` opens
   the input, guesses and maps its columns and chooses the matching level
   exactly as the batch run does, checks the outputs, and writes down what
   the workers need (import/job_plan.h).
2. The parts (this process): the input is read through once to cut it into
   parts of about ``--part-records`` records, each starting on a line (or a
   record number) of its own; references stay the source's line or row
   numbers.
3. The import (workers): each part is imported by the program's own loader
   into a work table of its own, generated, keyed for the three passes, and
   handed back as a DataFrame with each record's saved engine record.
4. The passes (workers): for each pass, the records whose group key is not
   blank are shuffled by group key (Dask's shuffle), so that every group is
   whole in one partition; the matching run's group rule then compares each
   record with every later record of its group, up to 500 comparisons an
   anchor, and keeps the pairs at or above the minimum score.
5. The pairs (this process): a pair found by several passes is kept from the
   earliest; the pairs are ordered as the matching run stores them (pass by
   pass, in the order of the pass's index); the trial at the minimum score
   and the global deletion at the deletion score mark records, of each pair
   the second, as the batch run does.
6. The outputs (this process): the parts come back in source order and are
   written in the source's format by the program's own writers; the pairs
   as the batch run's pairs CSV.

Progress goes to standard error. Exit status as ``twinsift --batch``: 0 done,
1 the input could not be imported, 2 a usage error, 3 any other failure.
"""

from __future__ import annotations

import logging
import os
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from typing import List, Optional

import numpy as np
import pandas as pd

from . import _program
from ._build import TWINSIFT_PROGRAM

USAGE = """usage: twinsift-dask INPUT [--nationality UK|US] [--level person|family|household|company]
                     [--min-score N] [--delete-score N] [--match-gender yes|no] [--match-premise yes|no]
                     [--no-one-empty-premise yes|no]
                     [--role COLUMN=ROLE]... [--header yes|no]
                     [--unique FILE] [--deleted FILE] [--all FILE] [--pairs FILE]
                     [--scheduler ADDRESS] [--workers N] [--part-records N] [--measure] [--quiet]

Runs the job of `twinsift --batch` with the same options on a Dask cluster: the
scheduler at ADDRESS, or a local cluster of N worker processes (one per core).
Parts of N records are imported side by side (50,000 by default). --measure
also tells the bytes each pass shuffles and each worker's peak memory.
"""

# The options passed on to `twinsift --batch` as they stand.
BATCH_VALUE_OPTIONS = {"--nationality", "--level", "--min-score", "--delete-score", "--match-gender",
                       "--match-premise", "--no-one-empty-premise", "--role", "--header", "--unique", "--deleted", "--all", "--pairs"}
# Those of `twinsift --batch` that this job does not offer.
NOT_OFFERED = {"--work", "--summary-report", "--pairs-report", "--plan"}

PAIRS_HEADER = ["Ref1", "Ref2", "MatchScore", "Run_Number", "Index_Name", "Index_Val", "NameScore", "AddrScore",
                "PostScore", "CoyScore", "PhoneScore", "RestScore", "DELFLAG"]
SCORE_COLUMNS = ["MatchScore", "NameScore", "AddrScore", "PostScore", "CoyScore", "PhoneScore", "RestScore"]
REFERENCE_DIGITS = _program.REFERENCE_WIDTH  # UNIQUE_REF: the record number in so many digits
PASSES = 3


class UsageError(Exception):
    pass


@dataclass
class Options:
    input: str = ""
    batch_args: List[str] = field(default_factory=list)  # for `twinsift --batch`
    unique: Optional[str] = None
    deleted: Optional[str] = None
    all: Optional[str] = None
    pairs: Optional[str] = None
    scheduler: Optional[str] = None
    workers: Optional[int] = None
    part_records: int = 50_000
    measure: bool = False
    quiet: bool = False


def parse_options(argv: List[str]) -> Options:
    o = Options()
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in ("-h", "--help"):
            raise UsageError("")
        if a in NOT_OFFERED:
            raise UsageError(f"{a} is an option of twinsift --batch that twinsift-dask does not offer")
        if a in ("--quiet", "--measure"):
            setattr(o, a[2:], True)
            i += 1
            continue
        if a.startswith("--"):
            if i + 1 >= len(argv):
                raise UsageError(f"{a} needs a value")
            v = argv[i + 1]
            if a in BATCH_VALUE_OPTIONS:
                o.batch_args += [a, v]
                if a in ("--unique", "--deleted", "--all", "--pairs"):
                    setattr(o, a[2:], v)
            elif a == "--scheduler":
                o.scheduler = v
            elif a in ("--workers", "--part-records"):
                try:
                    n = int(v)
                except ValueError:
                    n = 0
                if n < 1:
                    raise UsageError(f"{a} {v}: a whole number of at least 1 is needed")
                setattr(o, a[2:].replace("-", "_"), n)
            else:
                raise UsageError(f"unknown option {a}")
            i += 2
            continue
        if o.input:
            raise UsageError(f"a second input file: {a}")
        o.input = a
        i += 1
    if not o.input:
        raise UsageError("no input file")
    return o


class Progress:
    """Lines on standard error, each step with its time."""

    def __init__(self, quiet: bool):
        self.quiet = quiet
        self.started = time.monotonic()

    def say(self, text: str) -> None:
        if not self.quiet:
            print(f"twinsift-dask: {text} ({time.monotonic() - self.started:.1f} s)", file=sys.stderr, flush=True)

    def count(self, futures, what: str):
        """Waits for every future, saying how many are done now and then."""
        from distributed import as_completed

        total = len(futures)
        done = 0
        last = time.monotonic()
        for future in as_completed(futures):
            if future.status == "error":
                future.result()  # raises the worker's error here
            done += 1
            if done == total or time.monotonic() - last >= 5:
                self.say(f"{what}: {done} of {total}")
                last = time.monotonic()


def make_plan(o: Options, folder: str) -> bytes:
    """`twinsift --batch ... --plan`: the program's own mapping and level."""
    plan_file = os.path.join(folder, "plan.json")
    command = [TWINSIFT_PROGRAM, "--batch", o.input, *o.batch_args, "--plan", plan_file]
    if o.quiet:
        command.append("--quiet")
    environment = dict(os.environ)
    environment.setdefault("QT_QPA_PLATFORM", "offscreen")
    environment.setdefault("TWINSIFT_WORKDIR", os.path.join(folder, "plan-work"))
    run = subprocess.run(command, env=environment, stderr=subprocess.PIPE, text=True)
    for line in run.stderr.splitlines():
        # The program's own lines (the mapping of the columns, why it
        # refused, with their detail lines) as this job's; not Qt's notes.
        if line.startswith("QStandardPaths:") or line.startswith("twinsift: plan written"):
            continue
        print("twinsift-dask: " + line[len("twinsift: "):] if line.startswith("twinsift: ") else line, file=sys.stderr)
    if run.returncode != 0:
        raise SystemExit(run.returncode)
    with open(plan_file, "rb") as f:
        return f.read()


# ---- what the workers run ----------------------------------------------------

def import_part(plan: bytes, part: tuple) -> pd.DataFrame:
    """One part imported by the program's loader, as a DataFrame."""
    with tempfile.TemporaryDirectory(prefix="twinsift-part-") as folder:
        out = _program.import_part(plan, part, folder)
    columns = {"ref": out["ref"]}
    for k, values in enumerate(out["values"]):
        columns[f"v{k}"] = values
    columns["copy"] = out["copy"]
    for p in range(1, PASSES + 1):
        columns[f"key{p}"] = out[f"key{p}"]
        columns[f"group{p}"] = out[f"group{p}"]
    return pd.DataFrame(columns)


def pass_pairs(records: pd.DataFrame, plan: bytes, number: int, restarts: list) -> tuple:
    """The pass's pairs among records that hold each of their groups whole,
    and the comparisons made."""
    key, group = f"key{number}", f"group{number}"
    out = _program.pairs_of_pass(plan, number, records[key].tolist(), records[group].tolist(),
                                 records["ref"].to_numpy(dtype=np.int64), records["copy"].tolist(), restarts)
    keys = records[key].to_numpy(dtype=object)
    frame = pd.DataFrame({name: out[name] for name in ["Ref1", "Ref2", *SCORE_COLUMNS, "Index_Val"]})
    frame["pass_number"] = np.int8(number)
    # An anchor's pairs are all in this partition: its partners' order here
    # is their order in the pass.
    frame["anchor_key"] = keys[out["anchor"]] if len(frame) else pd.Series([], dtype=object)
    frame["partner_rank"] = out["partner_rank"]
    return frame, out["comparisons"]


def variant_groups(records: pd.DataFrame, number: int) -> list:
    """The group keys among these records that come with more than one prefix."""
    return _program.variant_groups(records[f"key{number}"].tolist(), records[f"group{number}"].tolist())


def separated(records: pd.DataFrame, number: int, lows: list, highs: list) -> np.ndarray:
    """Which (low, high) prefix pairs have a key of these records between them."""
    return np.array(_program.separated(lows, highs, records[f"key{number}"].tolist()), dtype=bool)


def group_restarts(client, records, shuffled, number: int) -> list:
    """Where the pass's groups start again: the records of a group key whose
    keys differ in their prefixes are one group only where no other key lies
    between them in the pass's order. Rare; found among the shuffled records
    (each group whole in one partition), then asked of every part."""
    import dask

    found = client.gather(client.compute([dask.delayed(variant_groups)(p, number) for p in shuffled.to_delayed()]))
    lows, highs, starts = [], [], []
    for group, prefixes in (v for part in found for v in part):
        for low, high in zip(prefixes, prefixes[1:]):
            lows.append(low)
            highs.append(high)
            starts.append((group, high))
    if not starts:
        return []
    hits = client.gather(client.compute([dask.delayed(separated)(p, number, lows, highs)
                                         for p in records[[f"key{number}"]].to_delayed()]))
    between = np.logical_or.reduce(hits) if hits else np.zeros(len(starts), dtype=bool)
    return [start for start, apart in zip(starts, between) if apart]


def pairs_meta() -> pd.DataFrame:
    columns = {"Ref1": np.int64, "Ref2": np.int64, **{s: np.int32 for s in SCORE_COLUMNS}, "Index_Val": object,
               "pass_number": np.int8, "anchor_key": object, "partner_rank": np.uint32}
    return pd.DataFrame({c: pd.Series([], dtype=t) for c, t in columns.items()})


# ---- the pairs and the deletion (this process) ---------------------------------

def order_pairs(found: pd.DataFrame) -> pd.DataFrame:
    """Each pair from its earliest pass, in the order the matching run stores them."""
    found = found.sort_values(["pass_number", "anchor_key", "partner_rank"], kind="stable")
    return found.drop_duplicates(["Ref1", "Ref2"], keep="first").reset_index(drop=True)


def mark_deleted(pairs: pd.DataFrame, score: int) -> np.ndarray:
    """The global deletion's marks: walking the pairs by Ref1, then Ref2, of
    each pair at or above ``score`` whose two records are both unmarked, the
    second is marked. Returns the marked references."""
    walk = pairs.loc[pairs["MatchScore"] >= score, ["Ref1", "Ref2"]].sort_values(["Ref1", "Ref2"], kind="stable")
    marked = set()
    for ref1, ref2 in zip(walk["Ref1"].tolist(), walk["Ref2"].tolist()):
        if ref1 in marked or ref2 in marked:
            continue
        marked.add(ref2)
    return np.array(sorted(marked), dtype=np.int64)


def write_pairs(pairs: pd.DataFrame, key_names: List[str], file: str) -> None:
    def reference(values):
        return [str(v).zfill(REFERENCE_DIGITS) for v in values]

    n = len(pairs)
    columns = [reference(pairs["Ref1"]), reference(pairs["Ref2"]), pairs["MatchScore"].astype(str).tolist(),
               ["1"] * n, [key_names[p - 1] for p in pairs["pass_number"].tolist()], pairs["Index_Val"].tolist()]
    columns += [pairs[s].astype(str).tolist() for s in SCORE_COLUMNS[1:]]
    columns.append([""] * n)
    _program.write_pairs_csv(file, PAIRS_HEADER, columns)


# ---- the job ---------------------------------------------------------------------

def start_client(o: Options):
    from distributed import Client, LocalCluster

    if o.scheduler:
        return Client(o.scheduler), None
    workers = o.workers or os.cpu_count() or 1
    # The workers' own log warnings (a task's failure among them, which this
    # job reports itself) are not shown.
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None,
                           silence_logs=logging.ERROR)
    return Client(cluster), cluster


def run(o: Options) -> int:
    import json

    import dask
    import dask.dataframe as dd

    progress = Progress(o.quiet)
    with tempfile.TemporaryDirectory(prefix="twinsift-dask-") as folder:
        plan = make_plan(o, folder)
    facts = json.loads(plan)
    fields = len(facts["columns"])
    key_names = [p["key_name"] for p in facts["passes"]]
    progress.say(f"level {facts['level']}, minimum score {facts['minimum_score']}")

    # The outputs are opened first (a temporary file each until the end), so
    # that one that cannot be written is refused before the work; a dBase
    # table's, whose fields are as wide as their longest values, once those
    # are known.
    outputs = [(file, record_type) for file, record_type in
               ((o.unique, "Unique Records"), (o.deleted, "Deleted Records"), (o.all, "All Records")) if file]
    dbase = _program.writes_dbase(plan)
    writers = [(_program.RecordWriter(plan, record_type, file, [0] * fields if dbase else None), record_type)
               for file, record_type in outputs]

    cut = _program.cut_source(plan, o.part_records)
    parts = cut["parts"]
    progress.say(f"{o.input}: {cut['last_number']} lines or rows in {len(parts)} parts")

    client, cluster = start_client(o)
    try:
        with dask.config.set({"dataframe.shuffle.method": "tasks"}):
            return _run_on(client, o, plan, parts, fields, facts, key_names, outputs, dbase, writers, progress, dd)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def output_values(part: pd.DataFrame, deleted: np.ndarray, fields: int) -> tuple:
    """A part's source values (a list a column) and whether each record is deleted."""
    return [part[f"v{c}"].tolist() for c in range(fields)], np.isin(part["ref"].to_numpy(), deleted)


def output_widths(part: pd.DataFrame, deleted: np.ndarray, fields: int) -> dict:
    """The longest value of each column among a part's records of each output."""
    gone = np.isin(part["ref"].to_numpy(), deleted)
    values = [part[f"v{c}"].tolist() for c in range(fields)]
    return {"Unique Records": _program.value_widths(values, ~gone), "Deleted Records": _program.value_widths(values, gone),
            "All Records": _program.value_widths(values, np.ones(len(part), dtype=bool))}


def peak_memory() -> int:
    """This process's peak resident memory in bytes (run on each worker)."""
    import resource

    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def _run_on(client, o, plan, parts, fields, facts, key_names, outputs, dbase, writers, progress, dd) -> int:
    import dask

    meta = pd.DataFrame({"ref": pd.Series([], dtype=np.int64),
                         **{f"v{k}": pd.Series([], dtype=object) for k in range(fields)},
                         "copy": pd.Series([], dtype=object),
                         **{c: pd.Series([], dtype=object) for p in range(1, PASSES + 1)
                            for c in (f"key{p}", f"group{p}")}})
    imported = [client.submit(import_part, plan, tuple(part), pure=False) for part in parts]
    progress.count(imported, "import: parts done")
    records = dd.from_delayed(imported, meta=meta, verify_meta=False) if imported else None
    total = sum(client.gather(client.map(len, imported))) if imported else 0
    progress.say(f"import: {total} records")
    if o.measure and imported:
        from dask.sizeof import sizeof

        held = sum(client.gather(client.map(sizeof, imported)))
        progress.say(f"import: {held:,} bytes held by the workers, {held / max(total, 1):,.0f} a record")

    found = []
    comparisons = 0
    for number in range(1, PASSES + 1):
        if records is None:
            break
        group = f"group{number}"
        keyed = records[["ref", "copy", f"key{number}", group]]
        keyed = keyed[keyed[group] != ""]
        if o.measure:
            from dask.sizeof import sizeof

            moved = client.compute([dask.delayed(sizeof)(p) for p in keyed.to_delayed()])
            progress.say(f"pass {number}: {sum(client.gather(moved)):,} bytes shuffled "
                         f"(the key, group key, reference and saved record of each record with a key)")
        shuffled = client.persist(keyed.shuffle(on=group, npartitions=max(1, records.npartitions)))
        restarts = group_restarts(client, records, shuffled, number)
        futures = client.compute([dask.delayed(pass_pairs)(p, plan, number, restarts) for p in shuffled.to_delayed()])
        progress.count(futures, f"pass {number} ({key_names[number - 1]}): partitions done")
        for frame, made in client.gather(futures):
            found.append(frame)
            comparisons += made
        del shuffled, futures
    found = pd.concat(found, ignore_index=True) if found else pairs_meta()
    if o.measure:
        from dask.sizeof import sizeof

        progress.say(f"matching: the pairs of every pass hold {sizeof(found):,} bytes here, "
                     f"{sizeof(found) / max(len(found), 1):,.0f} a pair")
    pairs = order_pairs(found)
    progress.say(f"matching: {comparisons} comparisons, {len(pairs)} pairs at level {facts['level']}, "
                 f"minimum score {facts['minimum_score']}")

    trial = len(mark_deleted(pairs, facts["minimum_score"])) if len(pairs) else 0
    deleted = mark_deleted(pairs, facts["delete_score"]) if len(pairs) else np.array([], dtype=np.int64)
    progress.say(f"{trial} potential duplicates at score {facts['minimum_score']}; {len(deleted)} records deleted "
                 f"at score {facts['delete_score']}")

    # The deleted references, sent to every worker once.
    deleted_everywhere = client.scatter(deleted, broadcast=True) if writers and imported else None
    if dbase and writers:
        # The writers opened to check the outputs go, with their temporary
        # files; the dBase tables are opened again with their widths.
        writers.clear()
        widths = {t: [0] * fields for _, t in outputs}
        measured = client.map(output_widths, imported, deleted=deleted_everywhere, fields=fields)
        for part_widths in client.gather(measured):
            for t in widths:
                widths[t] = [max(a, b) for a, b in zip(widths[t], part_widths[t])]
        writers.extend((_program.RecordWriter(plan, t, file, widths[t]), t) for file, t in outputs)
    if writers and imported:
        # The parts' source values and deletion marks, made ready on the
        # workers and taken in source order, one at a time.
        ready = [client.submit(output_values, part, deleted_everywhere, fields, pure=False) for part in imported]
        for future in ready:
            values, gone = future.result()
            for writer, _ in writers:
                writer.write(values, gone)
            future.release()
    for writer, record_type in writers:
        writer.finish()
        progress.say(f"{record_type} written to {writer.target}")
    if o.pairs:
        write_pairs(pairs, key_names, o.pairs)
        progress.say(f"pairs written to {o.pairs}")
    if o.measure:
        for worker, peak in sorted(client.run(peak_memory).items()):
            progress.say(f"worker {worker}: peak memory {peak / 2**20:,.0f} MiB")
        progress.say(f"this process: peak memory {peak_memory() / 2**20:,.0f} MiB")
    return 0


def main(argv: Optional[List[str]] = None) -> int:
    argv = list(sys.argv[1:] if argv is None else argv)
    try:
        o = parse_options(argv)
    except UsageError as e:
        if str(e):
            print(f"twinsift-dask: {e}", file=sys.stderr)
        print(USAGE, file=sys.stderr, end="")
        return 2 if str(e) else 0
    try:
        return run(o)
    except SystemExit as e:
        return int(e.code or 0)
    except _program.SourceError as e:
        print(f"twinsift-dask: {o.input}: the file could not be imported\n{e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"twinsift-dask: {e}", file=sys.stderr)
        return 3
    except Exception as e:  # noqa: BLE001 (every other failure ends the job with its reason)
        print(f"twinsift-dask: {type(e).__name__}: {e}", file=sys.stderr)
        return 3
