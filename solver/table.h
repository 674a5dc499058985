// SPDX-License-Identifier: MIT
// The contract between the table search and its passes: the distances of one search, the
// table both passes work in, and the passes for each instruction set.
#pragma once

#include <cstdint>

#include "solver/tables.h"

// The cities a search places behind its fixed prefix, numbered 0 to free_count - 1 in
// ascending order of their city numbers.
constexpr int MAX_FREE = MAX_CITIES - 1;

// Rows of distances, padded so that a pass may read whole vectors of up to four lanes.
constexpr int ROW = 20;
static_assert(ROW >= MAX_FREE && ROW % 4 == 0, "a row holds every free city, in whole vectors");

struct search_steps {
    int32_t free_count;
    double start_sum;                          // the length of the fixed prefix
    alignas(32) double from_start[ROW];        // from the prefix's last city to free city j
    alignas(32) double step[MAX_FREE][ROW];    // step[i][j]: from free city i to free city j
    alignas(32) double to_start[ROW];          // from free city j back to city 0
};

// One entry for each state of a partial tour: the free city x it ends at, and the other free
// cities it has visited, a set P without x. The entry of (x, P) is at table[x][key(x, P)].
// The forward pass leaves in it the shortest sum of a prefix that ends so; the backward pass
// then replaces that by the largest sum with which such a prefix still ends as a shortest
// tour, or -inf when no prefix that ends so does.
constexpr uint32_t TABLE_COLUMNS = 1u << (MAX_FREE - 1);
extern double table[MAX_FREE][TABLE_COLUMNS];

// P without bit x, the bits above it moved down one place.
inline uint32_t key(int x, uint32_t set)
{
    uint32_t below = (1u << x) - 1;
    return (set & below) | ((set >> 1) & ~below);
}

// The forward pass over the sets from, from + 1, ... up to to - 1: for each set P and each
// free city j not in P, the shortest sum of the prefixes that visit P and then end at j.
// Each set needs the smaller ones only, so the sets may be given in any order of ranges
// that counts up.
using forward_pass = void (*)(const search_steps& steps, uint32_t from, uint32_t to);

// The backward pass over the sets high - 1, high - 2, ... down to low, none of them empty
// or all: for each set P and each of its cities v, the limit of the prefixes that visit P
// and end at v. The entries of the sets with one city more must hold their limits.
using backward_pass = void (*)(const search_steps& steps, uint32_t high, uint32_t low);

// limit_before_step of each of count limits and one step, worked out in the lanes the
// backward pass uses: for holding those lanes to the scalar rule.
using limits_in_lanes = void (*)(const double* limits, double step, double* out, int count);

struct table_passes {
    forward_pass forward;
    backward_pass backward;
    limits_in_lanes limits;
};

enum class pass_kind { scalar, portable, avx2 };

// Whether this build and this processor can run the passes of a kind.
bool passes_available(pass_kind kind);

// The passes of a kind; the portable ones where the build has no others.
table_passes passes_for(pass_kind kind);

// The fastest passes that run here.
pass_kind best_passes();

table_passes scalar_passes();
table_passes portable_passes();
// Only where passes_available(pass_kind::avx2).
table_passes avx2_passes();

// search_tours with the passes of a kind; the result is the same, bit for bit, with each.
void search_tours_with(int32_t depth, pass_kind kind);
