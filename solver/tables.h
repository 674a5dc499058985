// SPDX-License-Identifier: MIT
// The tables one run works on: the cities, the distance table, the search state and its
// result. They live for the whole run; no part of the program allocates memory of its own.
#pragma once

#include <cfloat>
#include <cstdint>

// Every sum and product is rounded to double as it is made, on every machine: a processor
// that keeps intermediate values wider (the 32-bit x87) would give other sums, other ties.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles: build for SSE2 (x86-64) or ARM64");

constexpr int MAX_CITIES = 20;

struct city_point {
    double x;
    double y;
};

// Filled by the city file reader: the cities in file order and how many were read.
extern city_point cities[MAX_CITIES];
extern int32_t city_count;

// distance[i][j] for i != j below city_count; the diagonal is never written.
extern double distance[MAX_CITIES][MAX_CITIES];

// The search state: the tour being built and the cities that may still be placed (1 = free).
extern int32_t tour[MAX_CITIES];
extern unsigned char unvisited[MAX_CITIES];

// The shortest tour found so far; 1e200 stands for "none accepted yet".
extern int32_t best_tour[MAX_CITIES];
extern double best_length;
