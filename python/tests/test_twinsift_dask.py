"""twinsift-dask on a local cluster of two worker processes against
`twinsift --batch` with the same options: the same pairs and records."""

import os
import pathlib
import subprocess

import numpy as np
import pandas as pd
import pytest

from twinsift_dask import _program, job

SOURCE = pathlib.Path(os.environ.get("TWINSIFT_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
BIN = pathlib.Path(os.environ.get("TWINSIFT_BIN_DIR", SOURCE / "build" / "bin"))
OUTPUTS = ("unique", "deleted", "all", "pairs")


def environment(tmp_path):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TWINSIFT_WORKDIR=str(tmp_path / "work"))
    env.pop("TWINSIFT_WORKER_THREADS", None)
    return env


def run_both(tmp_path, source, *options, parts=700):
    """Both jobs on `source`; the outputs of each, by name, as bytes."""
    results = {}
    for name, command in (("batch", [str(BIN / "twinsift"), "--batch"]),
                          ("dask", [str(BIN / "twinsift-dask"), "--workers", "2", "--part-records", str(parts)])):
        folder = tmp_path / name
        folder.mkdir()
        files = []
        for output in OUTPUTS:
            files += [f"--{output}", str(folder / f"{output}.csv")]
        run = subprocess.run([*command, str(source), *options, *files, "--quiet"], env=environment(tmp_path),
                             capture_output=True, text=True, timeout=600)
        assert run.returncode == 0, f"{name}: {run.stderr}"
        results[name] = {o: (folder / f"{o}.csv").read_bytes() for o in OUTPUTS}
    return results["batch"], results["dask"]


def generated(tmp_path, nationality, records, seed):
    out = tmp_path / f"{nationality.lower()}_{records}.csv"
    subprocess.run([str(BIN / "make_records"), "--sources", str(SOURCE / "data" / "sources"), "--nationality",
                    nationality, "--records", str(records), "--seed", str(seed), "--out", str(out)],
                   check=True, capture_output=True)
    return out


@pytest.mark.parametrize("nationality, level, extra", [
    ("UK", "person", []),
    ("US", "household", ["--delete-score", "90", "--no-one-empty-premise", "yes"]),
    ("UK", "company", ["--match-premise", "yes", "--min-score", "60"]),
])
def test_generated_lists_give_the_batch_runs_results(tmp_path, nationality, level, extra):
    source = generated(tmp_path, nationality, 3000, 7)
    batch, dask = run_both(tmp_path, source, "--nationality", nationality, "--level", level, *extra)
    assert batch["pairs"].count(b"\n") > 100  # the list holds duplicates to find
    for output in OUTPUTS:
        assert dask[output] == batch[output], output


@pytest.mark.parametrize("sample, nationality", [("uk_sample.csv", "UK"), ("us_sample.csv", "US")])
def test_bundled_samples_with_the_guessed_level(tmp_path, sample, nationality):
    batch, dask = run_both(tmp_path, SOURCE / "samples" / sample, "--nationality", nationality, parts=97)
    for output in OUTPUTS:
        assert dask[output] == batch[output], output


def test_a_part_boundary_inside_a_group_and_the_cap(tmp_path):
    # 520 records of one postcode (a group over the 500 cap in the postcode
    # pass), 40 of one name among them, with a header and CR LF line ends,
    # cut into parts of 50 lines: every group spans parts.
    first = ["John", "Mary", "Peter", "Anne", "David", "Susan", "Mark"]
    surnames = ["Smith", "Jones", "Brown", "Taylor", "Wilson", "Evans", "Walker", "Wright", "Green", "Hall", "Wood", "Smith", "Smith"]
    streets = ["High Street", "Station Road", "Church Lane", "Mill Road", "Park Avenue"]
    rows = ["Name,Address 1,Address 2,Town,Postcode"]
    rows += [f"{first[k % 7]} {surnames[k % 13]},{k % 9 + 1} {streets[k % 5]},,Anytown,AB1 2CD" for k in range(520)]
    source = tmp_path / "one_postcode.csv"
    source.write_bytes(("\r\n".join(rows) + "\r\n").encode())
    batch, dask = run_both(tmp_path, source, "--nationality", "UK", "--level", "household", parts=50)
    assert b",postcode,AB1 2CD," in batch["pairs"]
    for output in OUTPUTS:
        assert dask[output] == batch[output], output


def test_a_fixed_width_source(tmp_path):
    # The same cut at line boundaries; the columns read by their widths.
    people = pd.read_csv(generated(tmp_path, "UK", 3000, 11), dtype=str, keep_default_na=False)
    widths = {c: max(people[c].str.len().max(), len(c)) + 2 for c in people.columns}
    source = tmp_path / "people.dat"
    source.write_text("".join("".join(str(v).ljust(widths[c]) for c, v in zip(people.columns, row)) + "\n"
                              for row in people.itertuples(index=False)))
    batch, dask = run_both(tmp_path, source, "--nationality", "UK", parts=400)
    assert batch["pairs"].count(b"\n") > 100
    for output in OUTPUTS:
        assert dask[output] == batch[output], output


def test_an_excel_source(tmp_path):
    # A workbook's parts are ranges of its row numbers. (The .xlsx outputs
    # hold the time they were made, so the pairs alone are compared.)
    batch, dask = run_both(tmp_path, SOURCE / "tests" / "fixtures" / "import" / "people.xls", "--nationality", "UK",
                           "--min-score", "40", parts=3)
    assert dask["pairs"] == batch["pairs"]


def test_one_group_key_of_two_key_prefixes(tmp_path):
    # "     MYMY" (no first part) and "MYMY     " (no second part) share the
    # group key MYMY; they are one group unless another key lies between them
    # in the pass's order, as "K        " does.
    source = generated(tmp_path, "UK", 300, 5)
    plan_file = tmp_path / "plan.json"
    subprocess.run([str(BIN / "twinsift"), "--batch", str(source), "--nationality", "UK", "--min-score", "0",
                    "--plan", str(plan_file), "--quiet"], env=environment(tmp_path), check=True, capture_output=True)
    plan = plan_file.read_bytes()
    cut = _program.cut_source(plan, 1000)
    part = _program.import_part(plan, tuple(cut["parts"][0]), str(tmp_path))
    copies = part["copy"][:3]
    width = _program.REFERENCE_WIDTH
    keys = [b"     MYMY" + b"1".zfill(width), b"MYMY     " + b"2".zfill(width), b"K        " + b"3".zfill(width)]
    groups = ["MYMY", "MYMY", "K"]
    refs = np.array([1, 2, 3], dtype=np.int64)

    variants = _program.variant_groups(keys, groups)
    assert variants == [("MYMY", [b"     MYMY", b"MYMY     "])]
    assert _program.separated([b"     MYMY"], [b"MYMY     "], keys) == [True]
    assert _program.separated([b"     MYMY"], [b"MYMY     "], keys[:2]) == [False]

    def pairs(restarts):
        # The group's records alone, as the shuffle by group key hands them over.
        out = _program.pairs_of_pass(plan, 2, keys[:2], groups[:2], refs[:2], copies[:2], restarts)
        return list(zip(out["Ref1"].tolist(), out["Ref2"].tolist()))

    assert pairs([]) == [(1, 2)]
    assert pairs([("MYMY", b"MYMY     ")]) == []


def write_dbf(path, frame, deleted_rows=()):
    """A dBase III table of character fields, as wide as their longest values."""
    import datetime
    import struct

    names = [str(c)[:10].upper().replace(" ", "_") for c in frame.columns]
    values = frame.fillna("").astype(str).values.tolist()
    widths = [max(1, *(len(r[k]) for r in values)) for k in range(len(names))]
    today = datetime.date.today()
    header = struct.pack("<B3BIHH20x", 3, today.year - 1900, today.month, today.day, len(values),
                         32 + 32 * len(names) + 1, 1 + sum(widths))
    fields = b"".join(struct.pack("<11sc4xBB14x", n.encode(), b"C", w, 0) for n, w in zip(names, widths))
    rows = b"".join((b"*" if i in deleted_rows else b" ") + b"".join(v.ljust(w).encode("latin-1") for v, w in zip(r, widths))
                    for i, r in enumerate(values))
    path.write_bytes(header + fields + b"\r" + rows + b"\x1a")


def test_a_dbase_source(tmp_path):
    # A table's parts are ranges of its record numbers (a deleted record takes
    # none); the outputs are dBase tables with fields as wide as their values.
    people = pd.read_csv(generated(tmp_path, "UK", 400, 9), dtype=str, keep_default_na=False)
    source = tmp_path / "people.dbf"
    write_dbf(source, people, deleted_rows={0, 57, 58})
    results = {}
    for name, command in (("batch", [str(BIN / "twinsift"), "--batch"]),
                          ("dask", [str(BIN / "twinsift-dask"), "--workers", "2", "--part-records", "90"])):
        folder = tmp_path / name
        folder.mkdir()
        run = subprocess.run([*command, str(source), "--nationality", "UK", "--level", "household",
                              "--unique", str(folder / "unique.dbf"), "--all", str(folder / "all.dbf"),
                              "--pairs", str(folder / "pairs.csv"), "--quiet"],
                             env=environment(tmp_path), capture_output=True, text=True, timeout=600)
        assert run.returncode == 0, f"{name}: {run.stderr}"
        results[name] = {f: (folder / f).read_bytes() for f in ("unique.dbf", "all.dbf", "pairs.csv")}
    assert results["batch"]["pairs.csv"].count(b"\n") > 20
    assert results["dask"] == results["batch"]


def test_the_deletion_walks_pairs_by_reference():
    pairs = pd.DataFrame({"Ref1": [2, 1, 3, 5], "Ref2": [3, 2, 4, 6], "MatchScore": [100, 90, 80, 70]})
    # 1-2 marks 2; 2-3 is skipped (2 is marked); 3-4 marks 4; 5-6 is below the score.
    assert job.mark_deleted(pairs, 80).tolist() == [2, 4]
    assert job.mark_deleted(pairs, 95).tolist() == [3]


@pytest.mark.parametrize("arguments, status, text", [
    (["/no/such/file.csv"], 1, "could not be imported"),
    (["{csv}", "--work", "w.csv"], 2, "--work"),
    (["{csv}", "--colour", "red"], 2, "unknown option --colour"),
    (["{csv}", "--workers", "0"], 2, "--workers"),
    (["{csv}", "--level", "street"], 2, "street"),
    (["{csv}", "--unique", "{csv}"], 2, "it is the input file"),
    (["{quote}", "--part-records", "100"], 1, "Line 302 opens a quote and ends inside it"),
])
def test_errors(tmp_path, arguments, status, text):
    csv = tmp_path / "list.csv"
    csv.write_text("Name,Address,Postcode\nJohn Smith,1 High St,AB1 2CD\n")
    # A quote not closed past the lines the recognition reads: a worker finds it.
    quote = tmp_path / "quote.csv"
    quote.write_text("Name,Address 1,Address 2,Town,Postcode\n"
                     + "".join(f"John Smith {i},{i} High Street,,Anytown,AB1 2CD\n" for i in range(300))
                     + 'Mary Jones,"1 Low Road,,Othertown,ZZ9 9ZZ\n')
    command = [str(BIN / "twinsift-dask"), *[a.replace("{csv}", str(csv)).replace("{quote}", str(quote)) for a in arguments],
               "--workers", "1"]
    run = subprocess.run(command, env=environment(tmp_path), capture_output=True, text=True, timeout=300)
    assert run.returncode == status, run.stderr
    assert text in run.stderr
    assert csv.read_text() == "Name,Address,Postcode\nJohn Smith,1 High St,AB1 2CD\n"
