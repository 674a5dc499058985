# SPDX-License-Identifier: MIT
from typing import Iterable, Sequence

import numpy as np
import numpy.typing as npt

CLOSED: int
OPEN: int
MAX_CITIES: int

def library_version() -> str: ...
def solve(matrix: npt.ArrayLike, start: int = 0,
          end: int = ...) -> tuple[npt.NDArray[np.int32], float]: ...
def solve_points(points: npt.ArrayLike, start: int = 0,
                 end: int = ...) -> tuple[npt.NDArray[np.int32], float]: ...
def solve_many(matrices: Iterable[npt.ArrayLike], start: int = 0, end: int = ...,
               threads: int | None = None) -> list[tuple[npt.NDArray[np.int32], float]]: ...
