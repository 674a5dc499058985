# SPDX-License-Identifier: MIT
"""The Python module's benchmark, each figure the fastest of its repetitions: a search of
20 cities through solve() beside the same call of the C library made straight through
ctypes; what one call costs at 8 to 12 cities beside the search itself; and solve_many on
every core it may use beside one thread.

    PYTHONPATH=build/test/python /usr/bin/python3 bench/python_bench.py
"""
import ctypes
import os
import time

import numpy as np

import shortest_tour


def fastest(runs, call):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def matrix_of(points):
    difference = points[:, None, :] - points[None, :, :]
    return np.sqrt((difference * difference).sum(axis=2))


def main():
    library = shortest_tour._library
    rng = np.random.default_rng(20)
    # One core for the figures of one thread, every core given for the threads.
    cores = sorted(os.sched_getaffinity(0))
    os.sched_setaffinity(0, cores[:1])

    matrix = matrix_of(rng.uniform(0, 100, (20, 2)))
    order = np.empty(20, dtype=np.int32)
    length = ctypes.c_double()

    def straight():
        library.shortest_tour_solve_matrix(None, matrix.ctypes.data, 20, 20, 0, shortest_tour.CLOSED,
                                           order.ctypes.data, ctypes.byref(length))

    straight()
    through_module, through_ctypes = float("inf"), float("inf")
    for _ in range(15):
        through_module = min(through_module, fastest(1, lambda: shortest_tour.solve(matrix)))
        through_ctypes = min(through_ctypes, fastest(1, straight))
    print(f"20 cities: solve() {through_module * 1e3:.2f} ms, the C call through ctypes "
          f"{through_ctypes * 1e3:.2f} ms: {through_module / through_ctypes:.3f} of it")

    print("\none call, microseconds: solve() over a float64 array, and the C call alone")
    for n in (8, 10, 12):
        small = matrix_of(rng.uniform(0, 100, (n, 2)))
        small_order = np.empty(n, dtype=np.int32)
        calls = 2000

        def many_solves():
            for _ in range(calls):
                shortest_tour.solve(small)

        def many_calls():
            for _ in range(calls):
                library.shortest_tour_solve_matrix(None, small.ctypes.data, n, n, 0, shortest_tour.CLOSED,
                                                   small_order.ctypes.data, ctypes.byref(length))

        module = fastest(5, many_solves) / calls
        alone = fastest(5, many_calls) / calls
        print(f"{n} cities: solve() {module * 1e6:.1f}, the C call {alone * 1e6:.1f}, "
              f"the module's own share {(module - alone) * 1e6:.1f}")

    matrices = [matrix_of(rng.uniform(0, 100, (20, 2))) for _ in range(64)]
    one = fastest(3, lambda: shortest_tour.solve_many(matrices, threads=1))
    os.sched_setaffinity(0, cores)
    every = fastest(3, lambda: shortest_tour.solve_many(matrices))
    speedup = one / every
    print(f"\nsolve_many, 64 matrices of 20 cities: one thread {one * 1e3:.1f} ms, {len(cores)} threads "
          f"{every * 1e3:.1f} ms: {speedup:.2f} times as fast, {speedup / len(cores):.2f} of {len(cores)} times")


if __name__ == "__main__":
    main()
