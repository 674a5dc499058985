// SPDX-License-Identifier: MIT
// Kinds of city files that are hard for a search that must give the bits of trying every
// tour: ties, last-bit differences between the two directions of a route, the ends of the
// double range, infinite and not-a-number distances. The tests and the benchmark draw
// their instances from here.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "driver/run.h"

struct city_kind {
    const char* name;
    std::function<std::vector<city_point>(int count, std::mt19937_64& random)> make;
};

// Every kind, the ones with infinite coordinates last.
const std::vector<city_kind>& city_kinds();

// The kind of the given name.
const city_kind& city_kind_named(const char* name);

// Puts points into the city table as the city file reader would, clearing the search's
// tables, and builds the distances.
void set_cities(const std::vector<city_point>& points);
