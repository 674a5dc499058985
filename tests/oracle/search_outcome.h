// SPDX-License-Identifier: MIT
// What a search leaves for the user, held as bits: the length's bit pattern and every entry
// of best_tour, for comparing one search with another to the last bit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "city_kinds.h"
#include "driver/run.h"
#include "solver/search_table.h"

inline uint64_t bits(double value)
{
    uint64_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

inline double from_bits(uint64_t pattern)
{
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

struct outcome {
    uint64_t length_bits;
    std::vector<int32_t> best;  // all MAX_CITIES entries
    bool operator==(const outcome& other) const { return length_bits == other.length_bits && best == other.best; }
};

// The cities put in place, the search start, a search, and what it left.
template <class search>
outcome run(const std::vector<city_point>& points, search run_search)
{
    set_cities(points);
    start_search();
    run_search();
    return {bits(best_length), std::vector<int32_t>(best_tour, best_tour + MAX_CITIES)};
}

// A search table of the tests' own, room for every search of the programs: a test that
// searches in it reads the limits the search left there.
inline search_table& test_table()
{
    static search_table table;
    if (!fit_table(table, MAX_CITIES - 1))
        std::abort();
    return table;
}

inline std::string describe(const outcome& o)
{
    double length;
    std::memcpy(&length, &o.length_bits, sizeof length);
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%016llx):", length, static_cast<unsigned long long>(o.length_bits));
    std::string described = text;
    for (int32_t c : o.best)
        described += " " + std::to_string(c);
    return described;
}
