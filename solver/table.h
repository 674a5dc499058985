// SPDX-License-Identifier: MIT
// The contract between the table search and its passes: the distances of one search, the
// table both passes work in, the sets found dead, and the passes for each instruction set.
// What the passes compute, and why the search is exact, is told at the top of
// table_search.cpp.
#pragma once

#include <cstdint>

#include "solver/tables.h"

// The cities a search places behind its fixed prefix, numbered 0 to free_count - 1 in
// ascending order of their city numbers.
constexpr int MAX_FREE = MAX_CITIES - 1;

// Rows of distances, padded so that a pass may read whole vectors of up to four lanes.
constexpr int ROW = 20;
static_assert(ROW >= MAX_FREE && ROW % 4 == 0, "a row holds every free city, in whole vectors");

// The table has one entry for each state (v, S) of a partial tour: the free cities of the
// set S visited, and v, one of them, the last. It is in the row of v, at key(v, S). A search
// of n free cities uses n rows of 2^(n-1) entries, side by side from the table's start, so
// that a smaller search touches less memory. The forward pass leaves there the shortest
// sum with which a prefix reaches the state; the backward pass replaces that by the
// state's limit, or -inf.
struct search_steps {
    int32_t free_count;
    double start_sum;                          // the length of the fixed prefix
    alignas(32) double from_start[ROW];        // from the prefix's last city to free city j
    alignas(32) double step[MAX_FREE][ROW];    // step[i][j]: from free city i to free city j
    alignas(32) double to_start[ROW];          // from free city j back to city 0
    double* entries[MAX_FREE];                 // entries[v]: the row of v in the table
};

// S without v, the bits above v moved down one place: the 2^(n-1) sets that hold v, or
// that do not, in ascending order. Internal to each file that includes it, so the copy in
// the AVX2 passes is never the one another file calls.
static inline uint32_t key(int v, uint32_t set)
{
    uint32_t below = (1u << v) - 1;
    return (set & below) | ((set >> 1) & ~below);
}

// One bit for each set of free cities: set where every state of the set has the limit
// -inf. The backward pass sets them for whole groups of sets it found dead, and leaves the
// entries of those sets as they were: whatever reads a state afterwards takes -inf for it
// where its set is dead, without reading the entry.
constexpr uint32_t MAX_SETS = 1u << MAX_FREE;
extern uint64_t dead_sets[MAX_SETS / 64];

static inline bool is_dead(uint32_t set)
{
    return (dead_sets[set / 64] >> (set % 64)) & 1;
}

// Marks count sets dead from first on, all within one word of bits.
static inline void mark_dead(uint32_t first, int count)
{
    dead_sets[first / 64] |= ((uint64_t(1) << count) - 1) << (first % 64);
}

// The limit of the state (v, S) once the backward pass has run: -inf where S is dead.
static inline double limit_of(const search_steps& steps, int v, uint32_t set)
{
    return is_dead(set) ? -__builtin_inf() : steps.entries[v][key(v, set)];
}

// The forward pass over the sets from, from + 1, ... up to to - 1: for each set P and each
// free city j not in P, the shortest sum of the state (j, P + j), from those of the states
// (i, P). Each set needs the smaller ones only, so the sets may be given in any order of
// ranges that counts up.
using forward_pass = void (*)(const search_steps& steps, uint32_t from, uint32_t to);

// The backward pass over the sets high - 1, high - 2, ... down to low, none of them empty
// or all: for each set S and each v in S, the limit of the state (v, S), from the limits of
// the states of the sets with one city more, which must hold them already. The dead bits
// of the sets it works on must be clear; those of the larger sets say which are dead.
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

// The limit that the last search with passes left for the state (v, S), -inf where S is
// dead: for holding each kind of passes to the plain statement state by state. Only after
// a search whose lengths are numbers and not all infinite.
double limit_left(int v, uint32_t set);
