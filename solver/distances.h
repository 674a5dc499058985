// SPDX-License-Identifier: MIT
// The distance table, and the length of a tour summed as the search sums it.
#pragma once

#include <cstdint>

// Fills distance from cities; each product, their sum and the root rounded on its own, with
// an exponent range wide enough that no square overflows or underflows.
void build_distances();

// The length of a visiting order of all cities, summed as the search sums a tour: from 0.0,
// step by step, the closing step back to city 0 last.
double tour_length(const int32_t* order);
