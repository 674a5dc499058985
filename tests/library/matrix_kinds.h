// SPDX-License-Identifier: MIT
// Kinds of step matrices that are hard for a search that must give the bits of trying
// every walk: asymmetric reals, ties, steps below the last unit of the sums, the whole
// double range, infinite steps, sums that overflow.
#pragma once

#include <functional>
#include <random>
#include <vector>

struct matrix_kind {
    const char* name;
    // n * n steps, row by row; the diagonal holds anything.
    std::function<std::vector<double>(int n, std::mt19937_64& random)> make;
};

const std::vector<matrix_kind>& matrix_kinds();
