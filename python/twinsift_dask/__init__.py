"""The job of ``twinsift --batch`` on a Dask cluster (see job.py); run it as
``twinsift-dask`` or ``python3 -m twinsift_dask``."""

from ._program import SourceError
from .job import main

__all__ = ["main", "SourceError"]
