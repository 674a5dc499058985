// SPDX-License-Identifier: MIT
// The contract between the search and its passes: the steps of one search, the table of
// states both passes work in, the sets found dead, and the passes themselves. What the
// passes compute, and why the search is exact, is told at the top of walk_search.cpp.
#pragma once

#include <cstdint>

// The most cities a walk visits between its start and its end: the cities of a walk
// through 24, less its start. They are numbered 0 to free_count - 1 in ascending order of
// their city numbers.
constexpr int MAX_FREE = 23;

// Rows of steps, padded to whole vectors of up to four lanes.
constexpr int ROW = 24;
static_assert(ROW >= MAX_FREE && ROW % 4 == 0, "a row holds every free city, in whole vectors");

// The table has one entry for each state (v, S) of a partial walk: the free cities of the
// set S visited, and v, one of them, the last. It is in the row of v, at key(v, S). A search
// of n free cities uses n rows of 2^(n-1) entries, side by side from the table's start, so
// that a smaller search touches less memory. The forward pass leaves there the shortest
// sum with which the walk reaches the state; the backward pass replaces that by the
// state's limit, or -inf.
struct search_steps {
    int32_t free_count;
    double prefix_sum;                    // the walk's length before its first step to a free city
    alignas(32) double first[ROW];        // first[j]: from the walk's start to free city j
    alignas(32) double step[MAX_FREE][ROW];  // step[i][j]: from free city i to free city j
    alignas(32) double last[ROW];         // last[j]: from free city j to the walk's end; 0 where it has none
    double* entries[MAX_FREE];            // entries[v]: the row of v in the table
    uint64_t* dead;                       // one bit for each set of free cities
};

// S without v, the bits above v moved down one place: the 2^(n-1) sets that hold v, or
// that do not, in ascending order. Internal to each file that includes it, so the copy in
// the AVX2 passes is never the one another file calls.
static inline uint32_t key(int v, uint32_t set)
{
    uint32_t below = (1u << v) - 1;
    return (set & below) | ((set >> 1) & ~below);
}

// The dead bits: set where every state of the set has the limit -inf. The backward pass
// sets them for whole groups of sets it found dead, and leaves the entries of those sets
// as they were: whatever reads a state afterwards takes -inf for it where its set is dead,
// without reading the entry.
static inline bool is_dead(const search_steps& steps, uint32_t set)
{
    return (steps.dead[set / 64] >> (set % 64)) & 1;
}

// Marks count sets dead from first on, all within one word of bits.
static inline void mark_dead(const search_steps& steps, uint32_t first, int count)
{
    steps.dead[first / 64] |= ((uint64_t(1) << count) - 1) << (first % 64);
}

// The limit of the state (v, S) once the backward pass has run: -inf where S is dead.
static inline double limit_of(const search_steps& steps, int v, uint32_t set)
{
    return is_dead(steps, set) ? -__builtin_inf() : steps.entries[v][key(v, set)];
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

struct table_passes {
    forward_pass forward;
    backward_pass backward;
};

// Two lanes a register, four sets at a time in pairs of them: SSE2 on x86-64, NEON on
// 64-bit ARM, SIMD128 in WebAssembly, plain doubles on any other processor.
table_passes portable_passes();
// Four lanes of AVX2; only where avx2_runs_here().
table_passes avx2_passes();
bool avx2_runs_here();

// The fastest passes this processor runs.
table_passes best_passes();
