// SPDX-License-Identifier: MIT
// The search: of all walks through the given cities between two ends, the shortest, and of
// equally long ones the first in lexicographic order, exactly as trying every walk in that
// order finds it, ties and the last bit of the length included.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/search_table.h"

// The most cities of a walk, its ends included.
constexpr int MAX_WALK_CITIES = MAX_FREE + 1;

// The end of a walk that may end anywhere: an open path.
constexpr int32_t OPEN_END = -1;

// One search: a walk from start through every city of free, in some order, to end.
struct walk {
    const double* steps;     // steps[i * row_stride + j]: the step from city i to city j
    std::size_t row_stride;
    int32_t start;           // where the walk sets out
    int32_t end;             // where its last step goes: a city (start for a closed tour), or OPEN_END
    uint32_t free;           // the cities in between, one bit for each, city c at bit c: neither
                             // start nor end, below MAX_WALK_CITIES, at most the table's capacity
    double prefix_sum;       // the length before the walk's first step: 0 for a whole walk
};

// The walk that trying every order of the free cities keeps, each walk summed from
// prefix_sum in visiting order (every addition rounded to double, the step to end last),
// the first walk taken and a later one only where it is shorter or either length is not a
// number: so of equally long walks the first in lexicographic order. Puts its free cities,
// in visiting order, into order and gives its length. The steps must not be negative; a
// step that is not a number is taken as trying every walk takes it. Reads the steps and
// writes the table and order, nothing else.
double search_walk(const walk& w, search_table& table, int32_t* order);

// The same with the passes given: the result is the same, bit for bit, with each.
double search_walk_with(const walk& w, search_table& table, table_passes passes, int32_t* order);
