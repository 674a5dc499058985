# SPDX-License-Identifier: MIT
"""The Python module over the library: held to trying every walk, every kind of input it
takes, the threads of solve_many, and the errors it raises."""
import itertools
import math
import random

import numpy as np
import pytest

import shortest_tour

INF = math.inf


def every_walk(matrix, start, end):
    """The walk that trying every order of the cities in between keeps, in lexicographic
    order: the first taken, a later one where its length is not at least the best's."""
    n = len(matrix)
    between = [c for c in range(n) if c != start and c != end]
    best = None
    for middle in itertools.permutations(between):
        walk = [start, *middle] + ([end] if end >= 0 else [])
        length = 0.0
        for a, b in zip(walk, walk[1:]):
            length += matrix[a][b]
        if end == shortest_tour.CLOSED and n > 1:
            length += matrix[walk[-1]][start]
        if best is None or not length >= best[1]:
            best = (walk, length)
    return best


def random_matrix(rng, n, kind):
    def step():
        if kind == "reals":
            return rng.uniform(0, 100)
        if kind == "ties":
            return float(rng.randint(0, 3))
        if kind == "infinite":
            return INF if rng.random() < 0.3 else rng.uniform(0, 5)
        return rng.choice([1.0, 2.0 ** -54, 2.0 ** -53, 3.0])
    return [[0.0 if i == j else step() for j in range(n)] for i in range(n)]


def ends_of(n, start):
    return [shortest_tour.CLOSED, shortest_tour.OPEN] + [c for c in range(n) if c != start]


@pytest.mark.parametrize("kind", ["reals", "ties", "infinite", "last unit"])
def test_solve_gives_what_trying_every_walk_gives(kind):
    rng = random.Random(kind)
    for n in range(1, 8):
        matrix = random_matrix(rng, n, kind)
        start = rng.randrange(n)
        for end in ends_of(n, start):
            order, length = shortest_tour.solve(matrix, start=start, end=end)
            walk, expected = every_walk(matrix, start, end)
            assert order.tolist() == walk, (n, start, end)
            assert math.isinf(expected) and math.isinf(length) or length.hex() == expected.hex()


def test_points_are_measured_as_the_program_measures_them():
    rng = random.Random(3)
    for n in range(1, 8):
        points = [(rng.uniform(-50, 50), rng.uniform(-50, 50)) for _ in range(n)]
        matrix = [[math.sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1])) for b in points]
                  for a in points]
        for end in ends_of(n, 0):
            order, length = shortest_tour.solve_points(points, end=end)
            walk, expected = every_walk(matrix, 0, end)
            assert order.tolist() == walk
            assert length.hex() == expected.hex()


def test_the_answer_is_a_numpy_order_and_a_float():
    order, length = shortest_tour.solve(np.ones((5, 5)), end=shortest_tour.OPEN)
    assert isinstance(order, np.ndarray) and order.dtype == np.int32 and order.shape == (5,)
    assert type(length) is float and length == 4.0


def test_every_kind_of_matrix_it_takes_gives_the_same_answer():
    rng = np.random.default_rng(12)
    matrix = rng.uniform(0, 10, (9, 9))
    expected = shortest_tour.solve(matrix, start=2, end=5)
    wide = np.full((9, 14), -1.0)
    wide[:, :9] = matrix
    forms = [matrix.tolist(), tuple(map(tuple, matrix.tolist())), np.asfortranarray(matrix), wide[:, :9],
             matrix.astype(np.longdouble)]
    for form in forms:
        order, length = shortest_tour.solve(form, start=2, end=5)
        assert order.tolist() == expected[0].tolist()
        assert length == expected[1]
    integers = np.arange(16).reshape(4, 4) % 3
    assert shortest_tour.solve(integers)[1] == shortest_tour.solve(integers.astype(float))[1]


def test_every_walk_infinite_is_an_answer_too():
    inf = [[0, INF, INF], [INF, 0, INF], [INF, INF, 0]]
    order, length = shortest_tour.solve(inf)
    assert order.tolist() == [0, 1, 2] and length == INF


def test_solve_many_on_threads_gives_what_one_after_another_gives():
    rng = np.random.default_rng(7)
    matrices = [rng.uniform(0, 1, (14, 14)) for _ in range(16)]
    one_by_one = [shortest_tour.solve(m, end=shortest_tour.OPEN) for m in matrices]
    for threads in (None, 1, 4):
        answers = shortest_tour.solve_many(matrices, end=shortest_tour.OPEN, threads=threads)
        assert [a[0].tolist() for a in answers] == [a[0].tolist() for a in one_by_one]
        assert [a[1] for a in answers] == [a[1] for a in one_by_one]
    assert shortest_tour.solve_many([]) == []


@pytest.mark.parametrize("call, text", [
    (lambda: shortest_tour.solve(np.ones((0, 0))), "the number of cities is not 1 to 24"),
    (lambda: shortest_tour.solve(np.ones((25, 25))), "the number of cities is not 1 to 24"),
    (lambda: shortest_tour.solve([[0, -1], [1, 0]]),
     "a step is negative or not a number, or a coordinate is not a number"),
    (lambda: shortest_tour.solve([[0, math.nan], [1, 0]]),
     "a step is negative or not a number, or a coordinate is not a number"),
    (lambda: shortest_tour.solve(np.ones((3, 3)), start=1, end=1),
     "the start or the end is no city of the walk, or the end is the start"),
    (lambda: shortest_tour.solve(np.ones((3, 3)), start=3),
     "the start or the end is no city of the walk, or the end is the start"),
    (lambda: shortest_tour.solve(np.ones((3, 3)), end=3),
     "the start or the end is no city of the walk, or the end is the start"),
    (lambda: shortest_tour.solve(np.ones((3, 3)), end=-5),
     "end must be shortest_tour.CLOSED, shortest_tour.OPEN or a city number"),
    (lambda: shortest_tour.solve(np.ones((3, 4))), "the matrix must be square: n rows of n steps"),
    (lambda: shortest_tour.solve([1, 2, 3]), "the matrix must be square: n rows of n steps"),
    (lambda: shortest_tour.solve_points([(0, 0), (math.nan, 1)]),
     "a step is negative or not a number, or a coordinate is not a number"),
    (lambda: shortest_tour.solve_points([(0, 0, 0)]), "the points must be n pairs of x and y"),
    (lambda: shortest_tour.solve_many([np.ones((3, 3))], threads=0), "threads must be at least 1"),
    (lambda: shortest_tour.solve_many([np.ones((3, 3)), np.ones((2, 3))]),
     "the matrix must be square: n rows of n steps"),
])
def test_bad_input_raises_value_error_with_the_librarys_text(call, text):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == text


def test_the_library_and_its_version():
    assert shortest_tour.library_version() == "1.0.0"
    assert shortest_tour.MAX_CITIES == 24
    assert shortest_tour.CLOSED != shortest_tour.OPEN
