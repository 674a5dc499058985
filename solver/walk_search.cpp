// SPDX-License-Identifier: MIT
// The search by table: the first shortest walk in lexicographic order, bit for bit the one
// that trying every walk finds, from a table of the states of partial walks.
//
// Method. This is the dynamic programme over subsets of Bellman, Held and Karp: a table of
// the shortest partial walks, one entry for each set of cities visited and the city the
// walk stands at. Run forward it gives the shortest length; run backward, over the same
// table, it gives for every state how long a partial walk may be there and still end
// shortest (its limit); the walk is then read off the limits, city by city.
//
// Notation. A walk sets out from its start, visits each free city once, in some order, and
// ends with a step to its end: the start again for a closed tour, another city for a fixed
// end, no step at all for an open path. The free cities are numbered 0 to n - 1 in
// ascending order of their city numbers; all is the set of them. first(v) is the step
// from the start to v, step(u, v) from u to v, last(v) from v to the end (0 where there is
// none), prefix_sum the length before the first step (0 for a whole walk; the length of a
// fixed prefix of the tour where the programs search behind one). A state (v, S) is a
// partial walk that has visited the free cities of the set S, in some order, and stands at
// v, one of them. Its sum is prefix_sum and its steps added one by one, left to right, each
// addition rounded to double as trying every walk rounds it: t + d below is always such an
// addition. These are the names of the code (search_steps in state_table.h).
//
// Why exact. Rounding to nearest is monotone: for d >= 0 and sums t <= t', t + d <= t' + d.
// A walk's length is a chain of such additions, so of all the ways into a state only the
// one with the smallest sum can end the shortest, and
//
//     shortest(v, {v}) = prefix_sum + first(v)
//     shortest(v, S)   = min over u in S - v of shortest(u, S - v) + step(u, v)
//     L                = min over v of shortest(v, all) + last(v)
//
// is the shortest length of all walks as trying every walk computes them (the forward
// pass, smaller sets first). Which walk has it: by the same monotony the sums with which a
// state can still end at a length of at most L are those up to one largest, its limit.
// With below(T, d), the largest t with t + d <= T (limit_before_step, limit.cpp):
//
//     limit(v, all) = below(L, last(v))
//     limit(v, S)   = max over c not in S of below(limit(c, S + c), step(v, c))
//
// (the backward pass, larger sets first). Then the walk: place by place, the smallest
// free city c whose step keeps the sum within limit(c, S + c). A walk of length L still
// follows and none that comes earlier does, so this is the first shortest walk in
// lexicographic order: the one trying every walk keeps, since it replaces its best only
// by a strictly shorter walk. An open path adds last(v) = 0, which changes no sum.
//
// What -inf means. A state whose limit is below its own shortest sum lies on no shortest
// walk: no partial walk reaches it with a sum that small. Its limit becomes -inf, which no
// sum is within (sums are at least 0) and which passes nothing back (below(-inf, d) =
// -inf). That changes no answer the search asks for: the walk, and every limit built on
// this one, ask only about sums that partial walks do reach, and a step from such a sum
// into a state so marked gives a sum that a partial walk reaches there, which was never
// within; so, from the larger sets down, every limit still takes in exactly the reached
// sums it took in before. Nearly every state of most instances is -inf. A set whose states
// all are is dead (state_table.h): its entries are neither read nor written again, and
// what reads its states takes -inf for them.
//
// The table. The forward pass leaves shortest(v, S) in the entry of (v, S); the backward
// pass replaces it by the state's limit, or -inf. limit(v, S) needs shortest(v, S) and the
// limits of the larger sets S + c only, so one table holds both passes.
//
// Special cases. Every walk infinite (L = inf): the first walk stays, as trying every walk
// keeps its first. Otherwise infinite steps and sums are values like any other: below(T,
// inf) = -inf for every finite T. A step that is not a number: find_after_last_nan; the
// passes never see one. A step of -0 is taken as 0, which changes no sum: every sum starts
// at a prefix_sum of at least +0. No sum in the passes is -0 or not a number, so their
// minima and maxima are exact, whatever the order or the instruction that takes them.
#include "solver/walk_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "solver/large_pages.h"
#include "solver/limit.h"

namespace {

constexpr double INF = __builtin_inf();

uint32_t bit(int city)
{
    return 1u << city;
}

double step_of(const walk& w, int32_t from, int32_t to)
{
    // -0 as 0: see "Special cases" above.
    return w.steps[std::size_t(from) * w.row_stride + std::size_t(to)] + 0.0;
}

void fill_steps(search_steps& steps, const walk& w, const int32_t* free, int count, const search_table& table)
{
    std::memset(&steps, 0, sizeof steps);
    steps.free_count = count;
    steps.prefix_sum = w.prefix_sum;
    steps.dead = table.dead;
    for (int j = 0; j < count; ++j) {
        steps.first[j] = step_of(w, w.start, free[j]);
        steps.last[j] = w.end == OPEN_END ? 0.0 : step_of(w, free[j], w.end);
        for (int i = 0; i < count; ++i) {
            if (i != j)
                steps.step[i][j] = step_of(w, free[i], free[j]);
        }
        steps.entries[j] = table.entries + (std::size_t(j) << (count - 1));
    }
}

// The first shortest walk in lexicographic order, as positions among the free cities.
void find_first_shortest(const search_steps& steps, table_passes passes, int32_t* order)
{
    const int count = steps.free_count;
    const uint32_t all = bit(count) - 1;
    passes.forward(steps, 0, bit(count));

    double shortest = INF;
    for (int v = 0; v < count; ++v) {
        double length = steps.entries[v][key(v, all)] + steps.last[v];
        shortest = length < shortest ? length : shortest;
    }
    if (shortest == INF) {
        // Every walk is infinitely long: the first one tried stays.
        for (int place = 0; place < count; ++place)
            order[place] = place;
        return;
    }
    // No set is dead yet; the states of all get their limits here.
    std::memset(steps.dead, 0, dead_words(count) * sizeof steps.dead[0]);
    for (int v = 0; v < count; ++v) {
        double& entry = steps.entries[v][key(v, all)];
        double limit = limit_before_step(shortest, steps.last[v]);
        entry = limit >= entry ? limit : -INF;
    }
    passes.backward(steps, all, 1);

    // Place by place the smallest city whose step keeps the sum within the limit of the
    // state it leads to: a shortest walk still follows, and no earlier one does.
    double sum = steps.prefix_sum;
    uint32_t visited = 0;
    int at = -1;
    for (int place = 0; place < count; ++place) {
        for (int c = 0; c < count; ++c) {
            if (visited & bit(c))
                continue;
            double after = sum + (at < 0 ? steps.first[c] : steps.step[at][c]);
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

// Whether some order of the free cities in rest, behind a partial walk that stands at free
// city at (-1: at the start), makes a walk with a step that is not a number.
bool can_hold_nan(const search_steps& steps, int at, uint32_t rest, bool held)
{
    if (held)
        return true;
    if (rest == 0)
        return std::isnan(steps.last[at]);
    for (uint32_t r = rest; r; r &= r - 1) {
        int c = __builtin_ctz(r);
        if (std::isnan(at < 0 ? steps.first[c] : steps.step[at][c]) || std::isnan(steps.last[c]))
            return true;
        for (uint32_t s = rest & ~bit(c); s; s &= s - 1)
            if (std::isnan(steps.step[c][__builtin_ctz(s)]))
                return true;
    }
    return false;
}

// A length that is not a number is never at least as long as the best, nor the best at
// least as long as the next length: the walk after it is taken, whatever its length. So
// the search keeps the walk right after the last such one in lexicographic order, or that
// one itself when it is the last walk of all. A step between cities is not a number only
// where both share an infinite coordinate; every step from such a city is infinite or not
// a number, so every walk is too, and no walk after the one taken is shorter.
void find_after_last_nan(const search_steps& steps, int32_t* order)
{
    const int count = steps.free_count;
    bool held = std::isnan(steps.prefix_sum);
    uint32_t rest = bit(count) - 1;
    int at = -1;
    for (int place = 0; place < count; ++place) {
        for (int c = count - 1; c >= 0; --c) {
            if (!(rest & bit(c)))
                continue;
            bool with = held || std::isnan(at < 0 ? steps.first[c] : steps.step[at][c]);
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

// The length of the walk through the free cities in order, summed as trying every walk
// sums it.
double walk_length(const walk& w, const int32_t* order, int count)
{
    double sum = w.prefix_sum;
    int32_t at = w.start;
    for (int k = 0; k < count; ++k) {
        sum += step_of(w, at, order[k]);
        at = order[k];
    }
    // A closed tour of one city has no step: the table's diagonal is never read.
    if (w.end != OPEN_END && !(count == 0 && w.end == w.start))
        sum += step_of(w, at, w.end);
    return sum;
}

}  // namespace

double search_walk_with(const walk& w, search_table& table, table_passes passes, int32_t* order)
{
    int32_t free[MAX_FREE];
    int count = 0;
    for (uint32_t cities = w.free; cities; cities &= cities - 1)
        free[count++] = __builtin_ctz(cities);
    if (count > 0) {
        search_steps& steps = table.steps;
        fill_steps(steps, w, free, count, table);
        // Once for the whole table: a search touches only the pages of its own rows.
        if (!table.large_pages_asked && count >= LARGE_PAGE_FREE) {
            prefer_large_pages(table.entries, table_entries(table.capacity) * sizeof(double));
            table.large_pages_asked = true;
        }
        int32_t positions[MAX_FREE];
        if (can_hold_nan(steps, -1, bit(count) - 1, std::isnan(w.prefix_sum)))
            find_after_last_nan(steps, positions);
        else
            find_first_shortest(steps, passes, positions);
        for (int k = 0; k < count; ++k)
            order[k] = free[positions[k]];
    }
    return walk_length(w, order, count);
}

double search_walk(const walk& w, search_table& table, int32_t* order)
{
    return search_walk_with(w, table, best_passes(), order);
}

bool avx2_runs_here()
{
#if defined(SHORTEST_TOUR_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

table_passes best_passes()
{
#if defined(SHORTEST_TOUR_AVX2)
    if (avx2_runs_here())
        return avx2_passes();
#endif
    return portable_passes();
}
