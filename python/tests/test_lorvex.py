"""The engine module against the engine's own command line, and its errors."""

import io
import os
import pathlib
import subprocess

import numpy as np
import pandas as pd
import pytest

import lorvex

BIN = pathlib.Path(os.environ.get("TWINSIFT_BIN_DIR", pathlib.Path(__file__).resolve().parents[2] / "build" / "bin"))

PEOPLE = pd.DataFrame(
    {
        "Addressee": ["Mr John Smith", "J Smith", "Mrs Mary Jones", "Dr A. Patel", ""],
        "Address1": ["12 High Street", "12 High St", "Flat 3", "The Old Mill", ""],
        "Address2": ["Anytown", "Anytown", "5 Station Road", "Mill Lane", ""],
        "Postcode": ["AB1 2CD", "AB1 2CD", "ZZ9 9ZZ", "CD3 4EF", ""],
        "TelephoneNumber": ["01234 567890", None, "", "020 7946 0000", np.nan],
    },
    index=[10, 11, 12, 13, 14],
)


def lorvex_cli(*args, stdin):
    run = subprocess.run([str(BIN / "lorvex"), *args, "-"], input=stdin, capture_output=True, text=True, check=True)
    return pd.read_csv(io.StringIO(run.stdout), dtype=str, keep_default_na=False)


@pytest.fixture(scope="module")
def engine():
    return lorvex.Engine(nationality="UK")


def test_generate_gives_what_the_command_line_gives(engine):
    out = engine.generate(PEOPLE)
    assert list(out.index) == list(PEOPLE.index)
    assert list(out.columns) == list(lorvex.OUTPUT_PROPERTIES) + ["WorkingCopy"]
    cli = lorvex_cli("generate", "--data", str(BIN / "DATUK"), stdin=PEOPLE.fillna("").to_csv(index=False))
    # The command line writes the input columns first, then the generated ones.
    cli = cli.iloc[:, len(PEOPLE.columns):].set_axis(list(lorvex.OUTPUT_PROPERTIES), axis=1)
    for name in lorvex.OUTPUT_PROPERTIES:
        assert out[name].tolist() == cli[name].tolist(), name
    assert all(isinstance(w, bytes) and w for w in out["WorkingCopy"])


@pytest.mark.parametrize("level", ["person", "family", "household", "company"])
def test_compare_scores_as_the_command_line_scores(level):
    engine = lorvex.Engine(nationality="UK", level=level)
    left = PEOPLE.iloc[[0, 0, 2, 3]]
    right = PEOPLE.iloc[[1, 2, 3, 3]]
    a = engine.generate(left)["WorkingCopy"]
    b = engine.generate(right)["WorkingCopy"]
    scores = engine.compare(a, b)
    assert list(scores.columns) == list(lorvex.SCORE_COLUMNS)
    assert all(scores[c].dtype == np.int32 for c in scores.columns)
    pairs = pd.concat([left.reset_index(drop=True).add_prefix("1."), right.reset_index(drop=True).add_prefix("2.")],
                      axis=1).fillna("")
    cli = lorvex_cli("compare", "--data", str(BIN / "DATUK"), "--level", level, stdin=pairs.to_csv(index=False))
    for name in lorvex.SCORE_COLUMNS:
        assert scores[name].tolist() == cli[name].astype(int).tolist(), name
    # The same records score highest with themselves.
    assert scores["Score"].iloc[3] >= scores["Score"].max()


def test_columns_by_any_letter_case_and_a_subset(engine):
    upper = engine.generate(pd.DataFrame({"SURNAME": ["Smith"], "postcode": ["ab1 2cd"]}))
    exact = engine.generate(pd.DataFrame({"Surname": ["Smith"], "Postcode": ["ab1 2cd"]}))
    pd.testing.assert_frame_equal(upper, exact)
    assert engine.generate(PEOPLE.iloc[:0]).shape == (0, len(lorvex.OUTPUT_PROPERTIES) + 1)


def test_a_saved_copy_restores_the_generated_record():
    engine = lorvex.Engine(nationality="UK", level="person")
    copies = engine.generate(PEOPLE)["WorkingCopy"]
    again = engine.compare(copies, copies)
    once = engine.compare(engine.generate(PEOPLE)["WorkingCopy"], copies)
    pd.testing.assert_frame_equal(again.reset_index(drop=True), once.reset_index(drop=True))


@pytest.mark.parametrize(
    "make, error, text",
    [
        (lambda: lorvex.Engine(data="/no/such/folder"), FileNotFoundError, "/no/such/folder"),
        (lambda: lorvex.Engine(nationality="FR"), ValueError, "nationality"),
        (lambda: lorvex.Engine(level="street"), ValueError, "street"),
        (lambda: lorvex.Engine(settings={"no_such_setting": "1"}), ValueError, "no_such_setting"),
    ],
)
def test_bad_engines(make, error, text):
    with pytest.raises(error, match=text):
        make()


def test_bad_input(engine):
    with pytest.raises(ValueError, match="Nickname"):
        engine.generate(pd.DataFrame({"Surname": ["Smith"], "Nickname": ["Smithy"]}))
    with pytest.raises(TypeError, match="'Postcode' holds a int at row 1"):
        engine.generate(pd.DataFrame({"Postcode": ["AB1 2CD", 12345]}))
    with pytest.raises(TypeError, match="DataFrame"):
        engine.generate({"Surname": ["Smith"]})
    copies = engine.generate(PEOPLE)["WorkingCopy"]
    with pytest.raises(ValueError, match="one length"):
        engine.compare(copies, copies[:2])
    with pytest.raises(TypeError, match="bytes"):
        engine.compare(["not a copy"], copies[:1])


def test_a_copy_from_other_reference_data_is_refused():
    us = lorvex.Engine(nationality="US", data=str(BIN / "DATUS"))
    uk = lorvex.Engine(nationality="UK")
    foreign = us.generate(pd.DataFrame({"Addressee": ["John Smith"], "Zipcode": ["62701"]}))["WorkingCopy"]
    with pytest.raises(lorvex.LorvexError) as refused:
        uk.compare(foreign, foreign)
    assert refused.value.row == 0
    assert refused.value.last_error
    with pytest.raises(lorvex.LorvexError):
        uk.compare([b"\x00damaged"], foreign)
