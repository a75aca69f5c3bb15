"""The LorvexActiveX engine from Python, for pandas.

    >>> import pandas as pd, lorvex
    >>> engine = lorvex.Engine(nationality="UK", level="person")
    >>> people = pd.DataFrame({"Addressee": ["Mr John Smith", "J Smith"],
    ...                        "Address1": ["12 High Street", "12 High St"],
    ...                        "Postcode": ["AB1 2CD", "AB1 2CD"]})
    >>> generated = engine.generate(people)
    >>> scores = engine.compare(generated["WorkingCopy"][:1], generated["WorkingCopy"][1:])

An :class:`Engine` is one engine object, set up as ``lorvex generate`` and
``lorvex compare`` set theirs up. :meth:`Engine.generate` turns a DataFrame of
input properties into every generated field and each record's saved working
copy; :meth:`Engine.compare` scores pairs of saved working copies. Both run
their loops in C++ with the interpreter's lock released; no Python code runs
per record.
"""

from __future__ import annotations

import os
from typing import Iterable, Mapping, Optional

import numpy as np
import pandas as pd

from . import _engine
from ._build import DATA_FOLDERS, ENGINE_LIBRARY

__all__ = ["Engine", "LorvexError", "INPUT_PROPERTIES", "OUTPUT_PROPERTIES", "SCORE_COLUMNS"]

LorvexError = _engine.LorvexError
LorvexError.__doc__ = (
    "An engine call failed. ``last_error`` holds the engine's LastError; ``row`` the "
    "0-based place of the record it failed on, or None.")

#: The columns ``generate`` takes: the engine's input properties.
INPUT_PROPERTIES: tuple = _engine.INPUT_PROPERTIES
#: The fields ``generate`` returns, before ``WorkingCopy``.
OUTPUT_PROPERTIES: tuple = _engine.OUTPUT_PROPERTIES
#: The columns ``compare`` returns.
SCORE_COLUMNS: tuple = _engine.SCORE_COLUMNS


def _text_lists(frame: pd.DataFrame) -> list:
    """Each column as a list, missing values (None, NaN, pd.NA) as empty text."""
    lists = []
    for name in frame.columns:
        column = frame[name]
        if column.isna().any():
            column = column.astype(object).where(column.notna(), "")
        lists.append(column.tolist())
    return lists


def _bytes_list(values, side: str) -> list:
    if isinstance(values, (pd.Series, pd.Index)):
        return values.tolist()
    if isinstance(values, np.ndarray):
        return values.tolist()
    if isinstance(values, (bytes, str)):
        raise TypeError(f"{side} must be a sequence of saved working copies, not a single value")
    return list(values)


class Engine:
    """One engine object.

    Parameters
    ----------
    data : str, optional
        The reference data folder (DATUK or DATUS). By default the one of the
        nationality that the build made.
    nationality : {"UK", "US"}
        The nationality of the data.
    level : {"person", "family", "household", "company"}, optional
        A matching level to put into the engine, as the application does when
        a user picks it in the options: its weights, matrix and matching type,
        and the base settings with its defaults for gender, premise and
        minimum score (or the values given below). Without a level the engine
        keeps the base settings alone, as ``lorvex generate`` does.
    postcode_field : {"POSTCODE", "ZIP"}, optional
        The field the level weighs; by default ZIP for US data, else POSTCODE.
    minimum_score, match_gender, match_premise : optional
        The user's choices that go with the level instead of its defaults.
    settings : mapping of str to str, optional
        Engine settings by property name (``{"phonetic_type": "SOUNDEX"}``),
        put last, in order.
    library : str, optional
        The engine library to load; by default the one the build made.

    Raises
    ------
    FileNotFoundError
        The data folder does not exist or the engine cannot be initialised with it.
    ValueError
        An unknown nationality, level, postcode field or setting, or a value
        the engine refuses.
    LorvexError
        The engine cannot be loaded or refused a call.
    """

    def __init__(self, data: Optional[str] = None, nationality: str = "UK", level: Optional[str] = None,
                 postcode_field: Optional[str] = None, minimum_score: Optional[int] = None,
                 match_gender: Optional[bool] = None, match_premise: Optional[bool] = None,
                 settings: Optional[Mapping[str, object]] = None, library: Optional[str] = None):
        nationality = str(nationality).upper()
        if data is None:
            data = DATA_FOLDERS.get(nationality, "")
        data = os.fspath(data)
        if postcode_field is None:
            postcode_field = "ZIP" if nationality == "US" else "POSTCODE"
        pairs = [(str(k), str(v)) for k, v in (settings or {}).items()]
        self._engine = _engine.Engine(library or ENGINE_LIBRARY, data, nationality, level, postcode_field.upper(),
                                      minimum_score, match_gender, match_premise, pairs)
        self.data = data
        self.nationality = nationality
        self.level = level

    def __repr__(self) -> str:
        level = f", level={self.level!r}" if self.level else ""
        return f"lorvex.Engine(data={self.data!r}, nationality={self.nationality!r}{level})"

    def generate(self, frame: pd.DataFrame) -> pd.DataFrame:
        """Generate every record of ``frame``.

        ``frame``'s columns are engine input properties (any subset, any
        letter case: Addressee, Surname, Address1 ... Address9, Postcode,
        Zipcode, Company, TelephoneNumber, ...; see ``INPUT_PROPERTIES``);
        its values text, missing values (None, NaN) counting as empty. Each
        row is put into the engine, generated, and read back.

        Returns a DataFrame with ``frame``'s index: every generated field (the
        readable text properties, ``OUTPUT_PROPERTIES``) and ``WorkingCopy``,
        the record's saved working copy (bytes) for :meth:`compare`.

        Raises ValueError for a column that is no input property, TypeError
        for a value that is not text, LorvexError when the engine refuses a
        record (``row`` says which).
        """
        if not isinstance(frame, pd.DataFrame):
            raise TypeError(f"generate takes a pandas DataFrame, not {type(frame).__name__}")
        names = [str(c) for c in frame.columns]
        out = self._engine.generate(names, _text_lists(frame))
        return pd.DataFrame(out, index=frame.index, columns=list(OUTPUT_PROPERTIES) + ["WorkingCopy"])

    def compare(self, a: Iterable[bytes], b: Iterable[bytes]) -> pd.DataFrame:
        """Score pairs of records from their saved working copies.

        ``a`` and ``b`` are sequences of one length (lists, arrays or Series
        of bytes, such as ``generate(...)["WorkingCopy"]``); pair i is a[i]
        in the engine's first slot and b[i] in its second, compared under
        this engine's settings.

        Returns a DataFrame of int32 columns Score, NameScore, AddressScore,
        PostcodeScore, CompanyScore, TelephoneScore and RestScore, one row a
        pair (indexed like ``a`` when ``a`` is a Series).

        Raises ValueError for sides of different lengths, TypeError for a value
        that is not bytes, LorvexError for a working copy the engine refuses
        (one saved under other reference data or settings, or damaged).
        """
        left = _bytes_list(a, "a")
        right = _bytes_list(b, "b")
        scores = self._engine.compare(left, right)
        index = a.index if isinstance(a, pd.Series) else None
        return pd.DataFrame({name: scores[name] for name in SCORE_COLUMNS}, index=index)
