// SPDX-License-Identifier: MIT
// What only the tests and the benchmark call: the passes chosen by kind (the plain
// statement among them, which no program runs), the rule of the limit in each kind's lanes,
// and the city reader over bytes in memory. Built into a library of its own, which the
// programs, the page and the library do not link.
#pragma once

#include <cstddef>

#include "solver/cities.h"
#include "solver/state_table.h"

enum class pass_kind { scalar, portable, avx2 };

// Whether this build and this processor can run the passes of a kind.
bool passes_available(pass_kind kind);

// The passes of a kind: the plain statement one set at a time, the portable ones, AVX2
// (only where available).
table_passes passes_for(pass_kind kind);

// limit_before_step of each of count limits and one step, worked out in the lanes the
// backward pass of a kind uses: for holding those lanes to the scalar rule alone.
using limits_in_lanes = void (*)(const double* limits, double step, double* out, int count);
limits_in_lanes lanes_for(pass_kind kind);

// The city file's record scan over bytes in memory, into a fresh table.
bool read_cities_from_memory(const void* data, std::size_t size, city_table& cities);
