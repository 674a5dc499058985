// SPDX-License-Identifier: MIT
// The exhaustive engine, which tries every tour and was the program's search before the
// table search: prefix sums carried down the tree, and a block kernel for the last cities
// that evaluates four tours with each vector addition. Held to the plain search bit for
// bit, it checks the table search where the plain search takes too long.
#pragma once

#include <cstdint>

#include "driver/run.h"

// The number of cities a block leaves to the kernel: the tours that share everything but
// their last BLOCK_CITIES cities (40,320 of them) are evaluated at once.
constexpr int BLOCK_CITIES = 8;

// How many sets of four cities can stand at the end of a tour: C(19, 4).
constexpr int MAX_TAIL_SETS = 3876;

// The distances the last four steps of a tour and its closing step need, for one set S of
// four cities {s0 < s1 < s2 < s3}. Lane j of every row starts the tail at s_j; row k of
// second goes on to the k-th other city of S (ascending), row 2k+m of the rest to the m-th
// of the two left, then the last one, then back to city 0.
struct alignas(32) tail_set {
    double second[3][4];
    double third[6][4];
    double fourth[6][4];
    double closing[6][4];
    double first[MAX_CITIES][4];  // first[e][j]: from city e (not in S) to s_j
};

extern tail_set tail_sets[MAX_TAIL_SETS];

// binomial[p][k] = C(p, k), for ranking sets of cities.
extern int32_t binomial[MAX_CITIES][5];

// The place in tail_sets of the set of four cities given as a bit mask (bit c for city c).
inline int32_t tail_set_rank(uint32_t cities_mask)
{
    int32_t rank = 0;
    for (int k = 1; k <= 4; ++k) {
        int city = __builtin_ctz(cities_mask);
        cities_mask &= cities_mask - 1;
        rank += binomial[city - 1][k];
    }
    return rank;
}

// A kernel: the shortest length among the tours that go on from a prefix whose length is
// sum and whose last city is last, through the cities of remaining (4 to BLOCK_CITIES of
// them), in any order, and back to city 0. Every tour is summed in the search's own order.
using block_kernel = double (*)(double sum, int32_t last, uint32_t remaining);

double block_minimum_portable(double sum, int32_t last, uint32_t remaining);
// Only where kernel_available(kernel_kind::avx2).
double block_minimum_avx2(double sum, int32_t last, uint32_t remaining);

// Fills the kernels' tables from the distance table of the current cities.
void prepare_kernels();

enum class kernel_kind { portable, avx2 };

// Whether this build and this processor can run the kernel.
bool kernel_available(kernel_kind kind);

// The kernel to call for a kind; the portable one where the build has no other.
block_kernel kernel_for(kernel_kind kind);

// The fastest kernel that runs here.
kernel_kind best_kernel();

// Tries every tour behind tour[0..depth-1] with a chosen kernel and keeps the shortest as
// the plain search does; the result is the same, bit for bit, with each kernel.
void exhaustive_search_tours(int32_t depth, kernel_kind kind);
