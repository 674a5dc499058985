// SPDX-License-Identifier: MIT
// The search by table: the first shortest tour in lexicographic order, bit for bit the one
// that trying every tour finds, from a table of the states of partial tours.
//
// Notation. The free cities are those behind the fixed prefix tour[0..depth-1], numbered
// 0 to n - 1 in ascending order of their city numbers; all is the set of them. A state
// (v, S) is a partial tour that has visited the free cities of the set S, in some order,
// and stands at v, one of them. Its sum is the prefix's length and its steps added one by
// one, left to right, each addition rounded to double as trying every tour rounds it:
// t + d below is always such an addition. first(v) is the step from the prefix's last city
// to v, step(u, v) from u to v, back(v) from v to city 0; start the prefix's length.
//
// Method. Rounding to nearest is monotone: for d >= 0 and sums t <= t', t + d <= t' + d.
// A tour's length is a chain of such additions, so of all the ways into a state only the
// one with the smallest sum can end the shortest, and
//
//     shortest(v, {v}) = start + first(v)
//     shortest(v, S)   = min over u in S - v of shortest(u, S - v) + step(u, v)
//     L                = min over v of shortest(v, all) + back(v)
//
// is the shortest length of all tours as trying every tour computes them (the forward
// pass, smaller sets first). Which tour has it: by the same monotony the sums with which a
// state can still end at a length of at most L are those up to one largest, its limit.
// With below(T, d), the largest t with t + d <= T (limit_before_step, limit.cpp):
//
//     limit(v, all) = below(L, back(v))
//     limit(v, S)   = max over c not in S of below(limit(c, S + c), step(v, c))
//
// (the backward pass, larger sets first). Then the tour: place by place, the smallest
// free city c whose step keeps the sum within limit(c, S + c). A tour of length L still
// follows and none that comes earlier does, so this is the first shortest tour in
// lexicographic order: the one trying every tour keeps, since it replaces its best only
// by a strictly shorter tour.
//
// What -inf means. A state whose limit is below its own shortest sum lies on no shortest
// tour: no prefix reaches it with a sum that small. Its limit becomes -inf, which no sum is
// within (sums are at least 0) and which passes nothing back (below(-inf, d) = -inf). That
// changes no answer the search asks for: the tour, and every limit built on this one, ask
// only about sums that prefixes do reach, and a step from such a sum into a state so marked
// gives a sum that a prefix reaches there, which was never within; so, from the larger sets
// down, every limit still takes in exactly the reached sums it took in before. Nearly every
// state of most city files is -inf.
// A set whose states all are is dead (table.h): its entries are neither read nor written
// again, and what reads its states takes -inf for them.
//
// The table. The forward pass leaves shortest(v, S) in the entry of (v, S); the backward
// pass replaces it by the state's limit, or -inf. limit(v, S) needs shortest(v, S) and the
// limits of the larger sets S + c only, so one table holds both passes.
//
// Special cases. Every tour infinite (L = inf): the first tour stays, as trying every tour
// keeps its first. Otherwise infinite steps and sums are values like any other: below(T,
// inf) = -inf for every finite T. A step that is not a number: find_after_last_nan; the
// passes never see one. No sum in the passes is -0 or not a number, so their minima and
// maxima are exact, whatever the order or the instruction that takes them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "solver/distances.h"
#include "solver/large_pages.h"
#include "solver/limit.h"
#include "solver/search.h"
#include "solver/table.h"
#include "solver/tables.h"

uint64_t dead_sets[MAX_SETS / 64];

namespace {

constexpr double INF = __builtin_inf();

// The rows of a search of n free cities take n * 2^(n-1) entries from the table's start,
// which lies on a large page: 38 MiB at 20 cities, 18 MiB at 19, 4 MiB at 17.
constexpr std::size_t LARGE_PAGE = std::size_t(1) << 21;
constexpr std::size_t TABLE_ENTRIES = std::size_t(MAX_FREE) << (MAX_FREE - 1);
alignas(64) double table_storage[TABLE_ENTRIES + LARGE_PAGE / sizeof(double)];

double* table_start()
{
    auto at = reinterpret_cast<std::uintptr_t>(table_storage);
    return reinterpret_cast<double*>((at + LARGE_PAGE - 1) & ~std::uintptr_t(LARGE_PAGE - 1));
}

// The fewest free cities for which large pages pay: below, clearing a whole page of 2 MiB
// when it is first touched costs as much as the page faults of the few rows a search uses
// or more (measured, the whole program: as long at 13 cities, 0.95 of the time at 14, 0.66
// at 17).
constexpr int LARGE_PAGE_FREE = 13;

uint32_t bit(int city)
{
    return 1u << city;
}

void fill_steps(search_steps& steps, const int32_t* free, int32_t count, double start_sum, int32_t last)
{
    steps = search_steps{};
    steps.free_count = count;
    steps.start_sum = start_sum;
    for (int j = 0; j < count; ++j) {
        steps.from_start[j] = distance[last][free[j]];
        steps.to_start[j] = distance[free[j]][0];
        for (int i = 0; i < count; ++i) {
            if (i != j)
                steps.step[i][j] = distance[free[i]][free[j]];
        }
        steps.entries[j] = table_start() + (std::size_t(j) << (count - 1));
    }
}

// The first shortest tour in lexicographic order, as positions among the free cities.
void find_first_shortest(const search_steps& steps, table_passes passes, int32_t* order)
{
    const int count = steps.free_count;
    const uint32_t all = bit(count) - 1;
    passes.forward(steps, 0, bit(count));

    double shortest = INF;
    for (int v = 0; v < count; ++v) {
        double length = steps.entries[v][key(v, all)] + steps.to_start[v];
        shortest = length < shortest ? length : shortest;
    }
    if (shortest == INF) {
        // Every tour is infinitely long: the first one tried stays.
        for (int place = 0; place < count; ++place)
            order[place] = place;
        return;
    }
    // No set is dead yet; the states of all get their limits here.
    std::memset(dead_sets, 0, (bit(count) + 63) / 64 * sizeof dead_sets[0]);
    for (int v = 0; v < count; ++v) {
        double& entry = steps.entries[v][key(v, all)];
        double limit = limit_before_step(shortest, steps.to_start[v]);
        entry = limit >= entry ? limit : -INF;
    }
    passes.backward(steps, all, 1);

    // Place by place the smallest city whose step keeps the sum within the limit of the
    // state it leads to: a shortest tour still follows, and no earlier one does.
    double sum = steps.start_sum;
    uint32_t visited = 0;
    int at = -1;
    for (int place = 0; place < count; ++place) {
        for (int c = 0; c < count; ++c) {
            if (visited & bit(c))
                continue;
            double after = sum + (at < 0 ? steps.from_start[c] : steps.step[at][c]);
            if (after <= limit_of(steps, c, visited | bit(c))) {
                order[place] = c;
                sum = after;
                visited |= bit(c);
                at = c;
                break;
            }
        }
    }
}

// Whether some order of the free cities in rest, behind a prefix that ends at free city at
// (-1: at the prefix's own last city), makes a tour with a step that is not a number.
bool can_hold_nan(const search_steps& steps, int at, uint32_t rest, bool held)
{
    if (held)
        return true;
    if (rest == 0)
        return std::isnan(steps.to_start[at]);
    for (uint32_t r = rest; r; r &= r - 1) {
        int c = __builtin_ctz(r);
        if (std::isnan(at < 0 ? steps.from_start[c] : steps.step[at][c]) || std::isnan(steps.to_start[c]))
            return true;
        for (uint32_t s = rest & ~bit(c); s; s &= s - 1)
            if (std::isnan(steps.step[c][__builtin_ctz(s)]))
                return true;
    }
    return false;
}

// A length that is not a number is never at least as long as the best, nor the best at
// least as long as the next length: the tour after it is taken, whatever its length. So
// the search keeps the tour right after the last such one in lexicographic order, or that
// one itself when it is the last tour of all. A step is not a number only between two
// cities that share an infinite coordinate; every step from such a city is infinite or not
// a number, so every tour is too, and no tour after the one taken is shorter.
void find_after_last_nan(const search_steps& steps, int32_t* order)
{
    const int count = steps.free_count;
    bool held = std::isnan(steps.start_sum);
    uint32_t rest = bit(count) - 1;
    int at = -1;
    for (int place = 0; place < count; ++place) {
        for (int c = count - 1; c >= 0; --c) {
            if (!(rest & bit(c)))
                continue;
            bool with = held || std::isnan(at < 0 ? steps.from_start[c] : steps.step[at][c]);
            if (can_hold_nan(steps, c, rest & ~bit(c), with)) {
                order[place] = c;
                held = with;
                rest &= ~bit(c);
                at = c;
                break;
            }
        }
    }
    int32_t last_nan[MAX_FREE];
    std::copy(order, order + count, last_nan);
    if (!std::next_permutation(order, order + count))
        std::copy(last_nan, last_nan + count, order);
}

search_steps steps;

}  // namespace

bool passes_available(pass_kind kind)
{
    if (kind != pass_kind::avx2)
        return true;
#if defined(SHORTEST_TOUR_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

table_passes passes_for(pass_kind kind)
{
    switch (kind) {
    case pass_kind::scalar:
        return scalar_passes();
#if defined(SHORTEST_TOUR_AVX2)
    case pass_kind::avx2:
        return avx2_passes();
#endif
    default:
        return portable_passes();
    }
}

pass_kind best_passes()
{
    return passes_available(pass_kind::avx2) ? pass_kind::avx2 : pass_kind::portable;
}

void search_tours_with(int32_t depth, pass_kind kind)
{
    int32_t free[MAX_FREE];
    int32_t count = 0;
    for (int32_t c = 1; c < city_count; ++c)
        if (unvisited[c])
            free[count++] = c;
    if (count == 0)
        return;
    // The prefix summed as a complete tour would sum it: from 0.0, left to right.
    double sum = 0.0;
    for (int32_t k = 1; k < depth; ++k)
        sum += distance[tour[k - 1]][tour[k]];
    fill_steps(steps, free, count, sum, tour[depth - 1]);
    // Once for the whole table: a search touches only the pages of its own rows.
    static bool advised = false;
    if (!advised && count >= LARGE_PAGE_FREE) {
        prefer_large_pages(table_start(), TABLE_ENTRIES * sizeof(double));
        advised = true;
    }

    int32_t order[MAX_FREE];
    if (can_hold_nan(steps, -1, bit(count) - 1, std::isnan(sum)))
        find_after_last_nan(steps, order);
    else
        find_first_shortest(steps, passes_for(kind), order);

    for (int32_t k = 0; k < count; ++k)
        tour[depth + k] = free[order[k]];
    best_length = tour_length(tour);
    std::copy(tour, tour + MAX_CITIES, best_tour);
}

double limit_left(int v, uint32_t set)
{
    return limit_of(steps, v, set);
}

void search_tours(int32_t depth)
{
    search_tours_with(depth, best_passes());
}

void start_search()
{
    for (int32_t i = 0; i < MAX_CITIES; ++i)
        unvisited[i] = 1;
    best_length = 1e200;
    tour[0] = 0;
    unvisited[0] = 0;
}
