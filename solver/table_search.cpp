// SPDX-License-Identifier: MIT
// The search by table. Rounding to nearest never lets a larger sum end smaller, so the
// shortest sum of every state of a partial tour is built from the shortest sums of the
// states before it (the forward pass), and the shortest length follows. Then the largest
// sum with which a state still ends as a shortest tour (the backward pass) picks, place by
// place, the first shortest tour in lexicographic order: the one trying every tour keeps.
#include <algorithm>
#include <cmath>

#include "solver/distances.h"
#include "solver/large_pages.h"
#include "solver/limit.h"
#include "solver/search.h"
#include "solver/table.h"
#include "solver/tables.h"

alignas(64) double table[MAX_FREE][TABLE_COLUMNS];
progress_hook search_progress;

namespace {

constexpr double INF = __builtin_inf();

// The fewest free cities for which large pages pay: measured, the whole program with them
// takes a third less from 18 cities on, as long at 17, and longer below, where clearing
// whole pages of 2 MiB costs more than the page faults of the few rows a search uses.
constexpr int LARGE_PAGE_CITIES = 16;

// The passes tell the progress hook after each range of this many sets.
constexpr uint32_t PROGRESS_SETS = 1u << 12;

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
    }
}

void tell_progress(uint64_t done, uint64_t total)
{
    if (search_progress)
        search_progress(done, total);
}

// The first shortest tour in lexicographic order, as positions among the free cities.
void find_first_shortest(const search_steps& steps, table_passes passes, int32_t* order)
{
    const int count = steps.free_count;
    const uint32_t all = bit(count) - 1;
    const uint32_t sets = bit(count);
    const uint64_t work = 2 * uint64_t(sets);

    for (uint32_t from = 0; from < sets; from += PROGRESS_SETS) {
        uint32_t to = std::min(sets, from + PROGRESS_SETS);
        passes.forward(steps, from, to);
        tell_progress(to, work);
    }

    double shortest = INF;
    for (int j = 0; j < count; ++j) {
        double length = table[j][key(j, all)] + steps.to_start[j];
        shortest = length < shortest ? length : shortest;
    }
    if (shortest == INF) {
        // Every tour is infinitely long: the first one tried stays.
        for (int place = 0; place < count; ++place)
            order[place] = place;
        tell_progress(work, work);
        return;
    }
    for (int v = 0; v < count; ++v) {
        double& entry = table[v][key(v, all)];
        double limit = limit_before_step(shortest, steps.to_start[v]);
        entry = limit >= entry ? limit : -INF;
    }
    for (uint32_t high = all; high > 1;) {
        uint32_t low = high > PROGRESS_SETS ? high - PROGRESS_SETS : 1;
        passes.backward(steps, high, low);
        high = low;
        tell_progress(sets + (all - high), work);
    }
    tell_progress(work, work);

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
            if (after <= table[c][key(c, visited)]) {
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
    static bool advised = false;
    if (!advised && count >= LARGE_PAGE_CITIES) {
        prefer_large_pages(table, sizeof table);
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
    // The last tour tried is the free cities in descending order.
    for (int32_t k = 0; k < count; ++k)
        tour[depth + k] = free[count - 1 - k];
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
