// SPDX-License-Identifier: MIT
// The distance between two cities, as the search takes it for a step from one to the other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/cities.h"

// The straight-line distance from a to b: each product, their sum and the root rounded on
// its own, with an exponent range wide enough that no square overflows or underflows. Not a
// number only where both share an infinite coordinate.
double city_distance(city_point a, city_point b);

// steps[i * row_stride + j] = the distance from city i to city j, for i != j below count;
// the diagonal is not written.
void fill_distances(const city_point* points, int32_t count, double* steps, std::size_t row_stride);
