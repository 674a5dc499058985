// SPDX-License-Identifier: MIT
// A city of the plane, and a table of them as the city file gives them.
#pragma once

#include <cfloat>
#include <cstdint>

// Every sum and product is rounded to double as it is made, on every machine: a processor
// that keeps intermediate values wider (the 32-bit x87) would give other sums, other ties.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles: build for SSE2 (x86-64) or ARM64");

// How many cities the programs read and search: the capacity of every table of theirs.
constexpr int MAX_CITIES = 20;

struct city_point {
    double x;
    double y;
};

// The cities in file order, and how many there are.
struct city_table {
    city_point city[MAX_CITIES];
    int32_t count;
};
