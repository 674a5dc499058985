# SPDX-License-Identifier: MIT
"""The exact shortest tour, open path or fixed-end walk through up to 24 cities.

Over a matrix of steps (asymmetric ones too) or points of the plane: of all walks that
meet the ends, the one with the smallest length, summed in visiting order from 0.0 with
each addition rounded to double, and of equal lengths the first in lexicographic order,
the same bits on every machine. A thin layer over the C library libshortest_tour, through
ctypes; the search lets go of the interpreter's lock while it runs.

>>> import shortest_tour
>>> order, length = shortest_tour.solve([[0, 1, 9], [9, 0, 1], [1, 9, 0]])
>>> order.tolist(), length
([0, 1, 2], 3.0)
>>> order, length = shortest_tour.solve_points([(0, 0), (3, 0), (3, 4)], end=shortest_tour.OPEN)
>>> order.tolist(), length
([0, 1, 2], 7.0)
"""
from __future__ import annotations

import ctypes
import os
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np

__all__ = ["CLOSED", "OPEN", "MAX_CITIES", "solve", "solve_points", "solve_many", "library_version"]

#: The end of a closed tour, back at the start.
CLOSED = -1
#: The end of an open path, which may end anywhere.
OPEN = -2
#: The most cities of one search, its ends included.
MAX_CITIES = 24

_OK = 0
_NO_MEMORY = 6
_NO_FINITE_WALK = 7


def _library_name() -> str:
    if sys.platform == "win32":
        return "libshortest_tour.dll"
    if sys.platform == "darwin":
        return "libshortest_tour.1.dylib"
    return "libshortest_tour.so.1"


def _load() -> ctypes.CDLL:
    # Where cmake --install or the build put the library beside the module, else where the
    # system's loader finds it by its name.
    try:
        from ._location import LIBRARY
    except ImportError:
        LIBRARY = None
    if LIBRARY:
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), LIBRARY)
        if os.path.exists(path):
            return ctypes.CDLL(path)
    return ctypes.CDLL(_library_name())


_library = _load()
_double_p = ctypes.POINTER(ctypes.c_double)
_library.shortest_tour_solve_matrix.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_size_t,
                                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, _double_p]
_library.shortest_tour_solve_matrix.restype = ctypes.c_int
_library.shortest_tour_solve_points.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_int, ctypes.c_void_p, _double_p]
_library.shortest_tour_solve_points.restype = ctypes.c_int
_library.shortest_tour_status_text.argtypes = [ctypes.c_int]
_library.shortest_tour_status_text.restype = ctypes.c_char_p
_library.shortest_tour_version.argtypes = []
_library.shortest_tour_version.restype = ctypes.c_char_p


def library_version() -> str:
    """The version of the C library, as "1.0.0"."""
    return _library.shortest_tour_version().decode("ascii")


def _end_of(end: int) -> int:
    end = int(end)
    if end < 0 and end not in (CLOSED, OPEN):
        raise ValueError("end must be shortest_tour.CLOSED, shortest_tour.OPEN or a city number")
    return end


def _square(matrix) -> np.ndarray:
    # A float64 matrix whose rows lie at any distance apart, each row's entries side by
    # side (a C-contiguous array, or rows of a larger one), is read where it is.
    steps = np.asarray(matrix, dtype=np.float64)
    if steps.ndim != 2 or steps.shape[0] != steps.shape[1]:
        raise ValueError("the matrix must be square: n rows of n steps")
    if steps.shape[0] > 1 and not (steps.strides[1] == 8 and steps.strides[0] > 0 and steps.strides[0] % 8 == 0):
        steps = np.ascontiguousarray(steps)
    return steps


def _plane(points) -> np.ndarray:
    xy = np.ascontiguousarray(points, dtype=np.float64)
    if xy.ndim != 2 or xy.shape[1] != 2:
        raise ValueError("the points must be n pairs of x and y")
    return xy


def _answer(status: int, order: np.ndarray, length: ctypes.c_double) -> tuple[np.ndarray, float]:
    if status in (_OK, _NO_FINITE_WALK):
        return order, length.value
    text = _library.shortest_tour_status_text(status).decode("ascii")
    if status == _NO_MEMORY:
        raise MemoryError(text)
    raise ValueError(text)


def _solve_square(steps: np.ndarray, start: int, end: int) -> tuple[np.ndarray, float]:
    n = steps.shape[0]
    order = np.empty(n, dtype=np.int32)
    length = ctypes.c_double()
    stride = steps.strides[0] // 8 if n > 1 else max(n, 1)
    status = _library.shortest_tour_solve_matrix(None, steps.ctypes.data, n, stride, start, end, order.ctypes.data,
                                                 ctypes.byref(length))
    return _answer(status, order, length)


def solve(matrix, start: int = 0, end: int = CLOSED) -> tuple[np.ndarray, float]:
    """The shortest walk through every city of a matrix of steps, and its length.

    matrix: n rows of n numbers (any 2-D array-like), matrix[i][j] the step from city i to
    city j, each >= 0 or inf; the diagonal is not read, and the matrix need not be
    symmetric. A C-contiguous float64 numpy array is read without a copy.
    start: the first city. end: shortest_tour.CLOSED (back to start), shortest_tour.OPEN
    (anywhere) or a city other than start, where the walk must end.

    Returns (order, length): order a numpy int32 array of the n cities in visiting order,
    start first (and a fixed end last); length a float, inf where every walk is infinitely
    long. Raises ValueError, with the library's text, for a bad matrix, count or end.

    >>> solve([[0, 2, 1], [1, 0, 5], [5, 1, 0]], end=OPEN)[0].tolist()
    [0, 2, 1]
    """
    return _solve_square(_square(matrix), int(start), _end_of(end))


def solve_points(points, start: int = 0, end: int = CLOSED) -> tuple[np.ndarray, float]:
    """The shortest walk through points of the plane, and its length.

    points: n pairs (x, y). The step between two points is their straight-line distance as
    the shortest_tour program computes it, bit for bit; coordinates may be infinite, not a
    number they may not. start, end and the result as for solve().

    >>> solve_points([(0, 0), (0, 1), (1, 1), (1, 0)])
    (array([0, 1, 2, 3], dtype=int32), 4.0)
    """
    xy = _plane(points)
    n = xy.shape[0]
    order = np.empty(n, dtype=np.int32)
    length = ctypes.c_double()
    status = _library.shortest_tour_solve_points(None, xy.ctypes.data, n, int(start), _end_of(end),
                                                 order.ctypes.data, ctypes.byref(length))
    return _answer(status, order, length)


def solve_many(matrices, start: int = 0, end: int = CLOSED,
               threads: int | None = None) -> list[tuple[np.ndarray, float]]:
    """solve() for each of many matrices, on a pool of threads, in the order given.

    Each thread searches in a workspace of its own, so the searches run at once; threads is
    how many (every core this process may run on where None). Every matrix is checked before any
    search starts; the first bad one raises ValueError.

    >>> [length for order, length in solve_many([[[0, 1], [2, 0]], [[0, 3], [4, 0]]])]
    [3.0, 7.0]
    """
    end = _end_of(end)
    start = int(start)
    squares = [_square(matrix) for matrix in matrices]
    if threads is None:
        threads = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
    if int(threads) < 1:
        raise ValueError("threads must be at least 1")
    if len(squares) <= 1 or int(threads) == 1:
        return [_solve_square(steps, start, end) for steps in squares]
    with ThreadPoolExecutor(max_workers=min(int(threads), len(squares))) as pool:
        return list(pool.map(lambda steps: _solve_square(steps, start, end), squares))
