// SPDX-License-Identifier: MIT
// The plain search the library is held to: every walk between the ends tried in
// lexicographic order, each summed afresh.
#pragma once

#include <cstdint>
#include <vector>

struct reference_answer {
    std::vector<int32_t> order;
    double length;
};

// The walk through all n cities from start to end (a city, or -1 for back to the start,
// -2 for anywhere) that trying every order of the cities in between keeps: each walk summed
// from 0.0 in visiting order, the step back to the start last for a closed tour; the first
// walk taken, a later one where its length is not at least the best's.
reference_answer reference_walk(const std::vector<double>& matrix, int n, int start, int end);
