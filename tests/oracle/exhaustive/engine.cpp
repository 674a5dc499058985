// SPDX-License-Identifier: MIT
// The exhaustive engine: the upper levels of the tree with their prefix sums, the exact
// one-by-one path, the tables of the block kernel, and the choice of kernel.
#include "exhaustive/engine.h"

#include <cmath>

tail_set tail_sets[MAX_TAIL_SETS];
int32_t binomial[MAX_CITIES][5];

namespace {

uint32_t bit(int32_t city)
{
    return 1u << city;
}

void fill_binomials()
{
    for (int p = 0; p < MAX_CITIES; ++p) {
        binomial[p][0] = 1;
        for (int k = 1; k < 5; ++k)
            binomial[p][k] = p == 0 ? 0 : binomial[p - 1][k - 1] + binomial[p - 1][k];
    }
}

// The cities of a set in ascending order.
int32_t list_cities(uint32_t set, int32_t* city)
{
    int32_t count = 0;
    for (; set; set &= set - 1)
        city[count++] = __builtin_ctz(set);
    return count;
}

void fill_tail_set(uint32_t set)
{
    tail_set& steps = tail_sets[tail_set_rank(set)];
    int32_t s[4];
    list_cities(set, s);
    for (int j = 0; j < 4; ++j) {
        int32_t f = s[j];
        int32_t others[3];
        list_cities(set & ~bit(f), others);
        for (int k = 0; k < 3; ++k) {
            int32_t g = others[k];
            steps.second[k][j] = distance[f][g];
            int32_t left[2];
            list_cities(set & ~bit(f) & ~bit(g), left);
            for (int m = 0; m < 2; ++m) {
                int32_t h = left[m], i = left[1 - m];
                steps.third[2 * k + m][j] = distance[g][h];
                steps.fourth[2 * k + m][j] = distance[h][i];
                steps.closing[2 * k + m][j] = distance[i][0];
            }
        }
        for (int32_t e = 0; e < city_count; ++e)
            steps.first[e][j] = e == f ? 0.0 : distance[e][f];
    }
}

// Every set of four of the cities 1 to city_count - 1.
void fill_tail_sets()
{
    uint32_t all = 0;
    for (int32_t c = 1; c < city_count; ++c)
        all |= bit(c);
    for (uint32_t a = all; a; a &= a - 1)
        for (uint32_t b = a & (a - 1); b; b &= b - 1)
            for (uint32_t c = b & (b - 1); c; c &= c - 1)
                for (uint32_t d = c & (c - 1); d; d &= d - 1)
                    fill_tail_set((a & -a) | (b & -b) | (c & -c) | (d & -d));
}

bool distances_hold_nan()
{
    for (int32_t i = 0; i < city_count; ++i)
        for (int32_t j = 0; j < city_count; ++j)
            if (i != j && std::isnan(distance[i][j]))
                return true;
    return false;
}

// The first tour tried, taken whatever its length: the free cities in ascending order,
// summed as the search sums it.
void accept_first_tour(int32_t depth, double sum, int32_t last, uint32_t remaining)
{
    for (uint32_t left = remaining; left; left &= left - 1) {
        int32_t city = __builtin_ctz(left);
        tour[depth++] = city;
        sum += distance[last][city];
        last = city;
    }
    best_length = sum + distance[last][0];
    for (int32_t k = 0; k < MAX_CITIES; ++k)
        best_tour[k] = tour[k];
}

void accept_if_shorter(double length)
{
    // "Not at least as long", so that a length that is not a number counts, as in the plain
    // steps; after it, the next tour is taken whatever its length.
    if (!(length >= best_length)) {
        best_length = length;
        for (int32_t k = 0; k < MAX_CITIES; ++k)
            best_tour[k] = tour[k];
    }
}

// The search one tour at a time, in lexicographic order, with the exact comparison.
void search_exactly(int32_t depth, double sum, int32_t last, uint32_t remaining)
{
    if (remaining == 0) {
        accept_if_shorter(sum + distance[last][0]);
        return;
    }
    for (uint32_t left = remaining; left; left &= left - 1) {
        int32_t city = __builtin_ctz(left);
        tour[depth] = city;
        search_exactly(depth + 1, sum + distance[last][city], city, remaining & ~bit(city));
    }
}

block_kernel kernel;

// A block that holds a tour shorter than the best. The one-by-one search would end it with
// the first, in lexicographic order, of its tours as long as its minimum: no later tour is
// shorter. That tour lies in the first part of the block, by next city, whose own minimum
// is the block's, so the search goes down into that part alone, level by level.
void take_block_minimum(int32_t depth, double sum, int32_t last, uint32_t remaining, double shortest)
{
    if (__builtin_popcount(remaining) <= 4) {
        search_exactly(depth, sum, last, remaining);
        return;
    }
    for (uint32_t left = remaining; left; left &= left - 1) {
        int32_t city = __builtin_ctz(left);
        double after = sum + distance[last][city];
        uint32_t rest = remaining & ~bit(city);
        if (kernel(after, city, rest) == shortest) {
            tour[depth] = city;
            take_block_minimum(depth + 1, after, city, rest, shortest);
            return;
        }
    }
    // Only a kernel whose minimum were not exact could get here (the tests hold it to the
    // bit); the one-by-one search would settle the block all the same.
    search_exactly(depth, sum, last, remaining);
}

// Down to a block, then its minimum; only a block that holds an improvement is looked into
// again, which settles ties exactly as the one-by-one order does.
void search_blocks(int32_t depth, double sum, int32_t last, uint32_t remaining)
{
    if (__builtin_popcount(remaining) <= BLOCK_CITIES) {
        double shortest = kernel(sum, last, remaining);
        if (shortest < best_length)
            take_block_minimum(depth, sum, last, remaining, shortest);
        return;
    }
    for (uint32_t left = remaining; left; left &= left - 1) {
        int32_t city = __builtin_ctz(left);
        tour[depth] = city;
        search_blocks(depth + 1, sum + distance[last][city], city, remaining & ~bit(city));
    }
}

}  // namespace

void prepare_kernels()
{
    fill_binomials();
    fill_tail_sets();
}

bool kernel_available(kernel_kind kind)
{
    if (kind == kernel_kind::portable)
        return true;
#if defined(SHORTEST_TOUR_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

block_kernel kernel_for(kernel_kind kind)
{
#if defined(SHORTEST_TOUR_AVX2)
    if (kind == kernel_kind::avx2)
        return block_minimum_avx2;
#endif
    (void)kind;
    return block_minimum_portable;
}

kernel_kind best_kernel()
{
    return kernel_available(kernel_kind::avx2) ? kernel_kind::avx2 : kernel_kind::portable;
}

void exhaustive_search_tours(int32_t depth, kernel_kind kind)
{
    uint32_t remaining = 0;
    for (int32_t c = 1; c < city_count; ++c)
        if (unvisited[c])
            remaining |= bit(c);
    if (remaining == 0)
        return;
    // The prefix summed as a complete tour would sum it: from 0.0, left to right.
    double sum = 0.0;
    for (int32_t k = 1; k < depth; ++k)
        sum += distance[tour[k - 1]][tour[k]];
    int32_t last = tour[depth - 1];

    // With every tour at least as long as the start value, no tour would ever be shorter
    // and the result would be no tour at all. Tried again by the search, the first tour
    // changes nothing more, so everything else comes out as before.
    accept_first_tour(depth, sum, last, remaining);

    if (__builtin_popcount(remaining) < 4 || distances_hold_nan()) {
        // A length that is not a number changes what every later comparison does, so such
        // a table takes the one-by-one path all the way.
        search_exactly(depth, sum, last, remaining);
    } else {
        prepare_kernels();
        kernel = kernel_for(kind);
        search_blocks(depth, sum, last, remaining);
    }
    // The last tour tried is the free cities in descending order.
    int32_t place = depth;
    for (int32_t c = city_count - 1; c >= 1; --c)
        if (remaining & bit(c))
            tour[place++] = c;
}
