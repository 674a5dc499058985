// SPDX-License-Identifier: MIT
// The two passes of the table search, written once: the plain statement for one set at a
// time, and the same arithmetic for LANES consecutive sets at once over a small set of
// vector operations that each pass's file instantiates for its instruction set.
// Everything here is internal to the file that includes it, so builds for different
// instruction sets never share a definition.
//
// The forward pass, for each set P of free cities in ascending order and each free city j
// not in P, with each addition rounded on its own:
//
//     shortest(j, P) = min over i in P of shortest(i, P - i) + step[i][j]
//     shortest(j, {}) = start_sum + from_start[j]
//
// The backward pass, for each set P in descending order and each city v of P, where the
// entries of the sets with one city more already hold their limits:
//
//     limit(v, P) = max over c not in P of limit_before_step(limit(c, P), step[v][c])
//
// kept only where it is at least shortest(v, P - v), the entry it replaces; -inf otherwise.
//
// A vector holds the entries of one city for LANES consecutive sets H | l, where H has none
// of the LANES / 2 ... lowest cities (the low cities: 0 for two lanes, 0 and 1 for four):
// every other city is in all of them or in none, and its entries for them stand side by
// side in the table. A low city is in some of the sets only, and the entries of one of its
// sets are read by another set of the same group, so the plain statement settles the low
// cities first, lane by lane, before the vectors do the others.
#pragma once

#include <cstdint>

#include "solver/limit.h"
#include "solver/table.h"

namespace {

// Built-ins, not the standard library: no shared inline function may be compiled here.
constexpr double INF = __builtin_inf();

uint32_t bit(int city)
{
    return 1u << city;
}

// The plain forward statement for one set and some of the cities not in it.
inline void forward_set(const search_steps& steps, uint32_t set, uint32_t ends)
{
    if (set == 0) {
        for (; ends; ends &= ends - 1) {
            int j = __builtin_ctz(ends);
            table[j][key(j, set)] = steps.start_sum + steps.from_start[j];
        }
        return;
    }
    int before[MAX_FREE];
    double sum[MAX_FREE];
    int count = 0;
    for (uint32_t cities = set; cities; cities &= cities - 1) {
        int i = __builtin_ctz(cities);
        before[count] = i;
        sum[count++] = table[i][key(i, set)];
    }
    for (; ends; ends &= ends - 1) {
        int j = __builtin_ctz(ends);
        double shortest = INF;
        for (int k = 0; k < count; ++k) {
            double length = sum[k] + steps.step[before[k]][j];
            // No sum here is -0 or not a number, so this is the exact minimum.
            shortest = length < shortest ? length : shortest;
        }
        table[j][key(j, set)] = shortest;
    }
}

// The plain backward statement for one set and some of its cities.
inline void backward_set(const search_steps& steps, uint32_t set, uint32_t ends)
{
    const uint32_t all = bit(steps.free_count) - 1;
    int after[MAX_FREE];
    double limit[MAX_FREE];
    int count = 0;
    for (uint32_t cities = all & ~set; cities; cities &= cities - 1) {
        int c = __builtin_ctz(cities);
        double entry = table[c][key(c, set)];
        // Most states lie on no shortest tour: nothing to carry back from them.
        if (entry != -INF) {
            after[count] = c;
            limit[count++] = entry;
        }
    }
    for (; ends; ends &= ends - 1) {
        int v = __builtin_ctz(ends);
        double largest = -INF;
        for (int k = 0; k < count; ++k) {
            double before = limit_before_step(limit[k], steps.step[v][after[k]]);
            largest = before > largest ? before : largest;
        }
        double& entry = table[v][key(v, set)];
        entry = largest >= entry ? largest : -INF;
    }
}

// One set at a time.
struct scalar_ops {
    static constexpr int LANES = 1;
};

// What limit_before below needs of a vector of limits, worked out once for all the steps
// that lead to it.
template <class ops>
struct limits {
    typename ops::vector limit;
    typename ops::vector half_gap;  // half the gap from each limit to the next double
    typename ops::mask finite;
};

template <class ops>
inline limits<ops> limits_of(typename ops::vector limit)
{
    auto half_gap = ops::mul(ops::sub(ops::step_up(limit), limit), ops::broadcast(0.5));
    half_gap = ops::select(ops::equal(limit, ops::broadcast(__DBL_MAX__)), ops::broadcast(0x1p970), half_gap);
    return {limit, half_gap, ops::less(limit, ops::broadcast(INF))};
}

// limit_before_step for each lane: the scalar rule's guess, one step down where it is too
// large and one up where the next is still within; a lane that this leaves unsettled takes
// the scalar rule itself.
template <class ops>
inline __attribute__((always_inline)) typename ops::vector limit_before(const limits<ops>& after, double step_value)
{
    using vector = typename ops::vector;
    using mask = typename ops::mask;
    const vector limit = after.limit;
    // A step of 0 leaves every sum as it is.
    if (step_value == 0)
        return limit;
    const vector step = ops::broadcast(step_value);
    auto within = [&](vector sum) { return ops::less_equal(ops::add(sum, step), limit); };
    mask reachable = ops::both(ops::less_equal(step, limit), after.finite);
    vector guess = ops::add(ops::sub(limit, step), after.half_gap);
    mask guess_within = within(guess);
    vector sum = ops::select(guess_within, guess, ops::step_down(guess));
    vector up = ops::step_up(sum);
    mask up_within = within(up);
    sum = ops::select(up_within, up, sum);
    // Settled: sum is within and the next is not. One of the two is known already but
    // where the guess was within and the next was not.
    mask probe_within = within(ops::select(up_within, ops::step_up(up), sum));
    mask settled = ops::select_mask(up_within, ops::but_not(up_within, probe_within),
                                    ops::either(guess_within, probe_within));
    vector result = ops::select(reachable, sum, ops::broadcast(-INF));
    result = ops::select(after.finite, result, limit);
    mask unsettled = ops::but_not(reachable, settled);
    if (__builtin_expect(ops::any(unsettled), 0)) {
        double lanes[ops::LANES];
        ops::store(lanes, result);
        for (int lane = 0; lane < ops::LANES; ++lane)
            if (ops::lane_set(unsettled, lane))
                lanes[lane] = limit_before_step(ops::lane(limit, lane), step_value);
        result = ops::load(lanes);
    }
    return result;
}

// The low cities of a group; none with one lane.
template <class ops>
constexpr uint32_t LOW = uint32_t(ops::LANES) - 1;

// Whether the vectors can work here: at least one city beyond the low ones and every lane
// in the group.
template <class ops>
bool groups_work(const search_steps& steps)
{
    return ops::LANES > 1 && steps.free_count > 2 * ops::LANES;
}

// The shortest of the sums before the end j, one step on.
template <class ops>
inline typename ops::vector shortest_over(const search_steps& steps, const int* before,
                                          const typename ops::vector* sum, int count, int j)
{
    auto shortest = ops::broadcast(INF);
    for (int k = 0; k < count; ++k)
        shortest = ops::min(shortest, ops::add(sum[k], ops::broadcast(steps.step[before[k]][j])));
    return shortest;
}

// The same for two ends at once: two chains of minima side by side, so that neither waits
// on the one before, and each sum loaded once for both.
template <class ops>
inline void shortest_over_two(const search_steps& steps, const int* before, const typename ops::vector* sum, int count,
                              int j, int i, typename ops::vector& a, typename ops::vector& b)
{
    auto sa = ops::broadcast(INF), sb = sa;
    for (int k = 0; k < count; ++k) {
        const double* row = steps.step[before[k]];
        sa = ops::min(sa, ops::add(sum[k], ops::broadcast(row[j])));
        sb = ops::min(sb, ops::add(sum[k], ops::broadcast(row[i])));
    }
    a = sa;
    b = sb;
}

// The largest of the limits before the step from the end v to each city after it.
template <class ops>
inline typename ops::vector largest_over(const search_steps& steps, const int* after, const limits<ops>* limit,
                                         int count, int v)
{
    auto largest = ops::broadcast(-INF);
    for (int k = 0; k < count; ++k)
        largest = ops::max(largest, limit_before<ops>(limit[k], steps.step[v][after[k]]));
    return largest;
}

// The same for two ends at once, as shortest_over_two.
template <class ops>
inline void largest_over_two(const search_steps& steps, const int* after, const limits<ops>* limit, int count, int v,
                             int w, typename ops::vector& a, typename ops::vector& b)
{
    auto la = ops::broadcast(-INF), lb = la;
    for (int k = 0; k < count; ++k) {
        la = ops::max(la, limit_before<ops>(limit[k], steps.step[v][after[k]]));
        lb = ops::max(lb, limit_before<ops>(limit[k], steps.step[w][after[k]]));
    }
    a = la;
    b = lb;
}

// The sets H | 0 ... H | LANES - 1, H without low cities. The vectors do the work of the
// cities of H as the cities before the end; the low cities as ends take the vectors' part
// and then the steps from the other low cities, lane by lane in ascending order, as the
// plain statement would; then the vectors do the other ends.
template <class ops>
void forward_group(const search_steps& steps, uint32_t high_set)
{
    using vector = typename ops::vector;
    constexpr int LANES = ops::LANES;
    const uint32_t all = bit(steps.free_count) - 1;
    int before[MAX_FREE];
    vector sum[MAX_FREE];
    int count = 0;
    for (uint32_t cities = high_set; cities; cities &= cities - 1) {
        int i = __builtin_ctz(cities);
        before[count] = i;
        sum[count++] = ops::load(&table[i][key(i, high_set)]);
    }

    double low_part[LANES][LANES];
    for (int x = 0; bit(x) <= LOW<ops>; ++x)
        ops::store(low_part[x], shortest_over<ops>(steps, before, sum, count, x));
    for (uint32_t lane = 0; lane < uint32_t(LANES); ++lane) {
        for (int x = 0; bit(x) <= LOW<ops>; ++x) {
            if (lane & bit(x))
                continue;
            double shortest = low_part[x][lane];
            for (int y = 0; bit(y) <= LOW<ops>; ++y) {
                if (lane & bit(y)) {
                    double length = table[y][key(y, high_set | lane)] + steps.step[y][x];
                    shortest = length < shortest ? length : shortest;
                }
            }
            table[x][key(x, high_set | lane)] = shortest;
        }
    }

    // A low city comes before the end in the lanes whose sets hold it.
    for (int y = 0; bit(y) <= LOW<ops>; ++y) {
        double lanes[LANES];
        for (int lane = 0; lane < LANES; ++lane)
            lanes[lane] = lane & bit(y) ? table[y][key(y, high_set | lane)] : INF;
        before[count] = y;
        sum[count++] = ops::load(lanes);
    }
    // Two ends at a time; the last alone where they are odd.
    uint32_t ends = all & ~high_set & ~LOW<ops>;
    while (ends) {
        int j = __builtin_ctz(ends);
        ends &= ends - 1;
        if (!ends) {
            ops::store(&table[j][key(j, high_set)], shortest_over<ops>(steps, before, sum, count, j));
            break;
        }
        int i = __builtin_ctz(ends);
        ends &= ends - 1;
        vector a, b;
        shortest_over_two<ops>(steps, before, sum, count, j, i, a, b);
        ops::store(&table[j][key(j, high_set)], a);
        ops::store(&table[i][key(i, high_set)], b);
    }
}

// The same for the backward pass, the lanes in descending order: the vectors do the work
// of the cities not in H as the cities after the end, the low cities as ends take the
// vectors' part and then the steps to the other low cities, and the vectors do the cities
// of H as ends.
template <class ops>
void backward_group(const search_steps& steps, uint32_t high_set)
{
    using vector = typename ops::vector;
    constexpr int LANES = ops::LANES;
    const uint32_t all = bit(steps.free_count) - 1;
    const vector none = ops::broadcast(-INF);
    int after[MAX_FREE];
    limits<ops> limit[MAX_FREE];
    int count = 0;
    for (uint32_t cities = all & ~high_set & ~LOW<ops>; cities; cities &= cities - 1) {
        int c = __builtin_ctz(cities);
        vector entry = ops::load(&table[c][key(c, high_set)]);
        // Most states lie on no shortest tour: nothing to carry back from them.
        if (ops::any(ops::not_equal(entry, none))) {
            after[count] = c;
            limit[count++] = limits_of<ops>(entry);
        }
    }

    double low_part[LANES][LANES];
    for (int x = 0; bit(x) <= LOW<ops>; ++x)
        ops::store(low_part[x], largest_over<ops>(steps, after, limit, count, x));
    for (uint32_t lane = LANES; lane-- > 0;) {
        for (int x = 0; bit(x) <= LOW<ops>; ++x) {
            if (!(lane & bit(x)))
                continue;
            double largest = low_part[x][lane];
            for (int y = 0; bit(y) <= LOW<ops>; ++y) {
                double entry = table[y][key(y, high_set | lane)];
                if (!(lane & bit(y)) && entry != -INF) {
                    double before = limit_before_step(entry, steps.step[x][y]);
                    largest = before > largest ? before : largest;
                }
            }
            double& entry = table[x][key(x, high_set | lane)];
            entry = largest >= entry ? largest : -INF;
        }
    }

    // A low city comes after the end in the lanes whose sets do not hold it.
    for (int c = 0; bit(c) <= LOW<ops>; ++c) {
        double lanes[LANES];
        for (int lane = 0; lane < LANES; ++lane)
            lanes[lane] = lane & bit(c) ? -INF : table[c][key(c, high_set | lane)];
        vector entry = ops::load(lanes);
        if (ops::any(ops::not_equal(entry, none))) {
            after[count] = c;
            limit[count++] = limits_of<ops>(entry);
        }
    }
    auto keep = [&](int v, vector largest) {
        double* entries = &table[v][key(v, high_set)];
        vector shortest = ops::load(entries);
        ops::store(entries, ops::select(ops::less_equal(shortest, largest), largest, none));
    };
    // Two ends at a time; the last alone where they are odd.
    uint32_t ends = high_set;
    while (ends) {
        int v = __builtin_ctz(ends);
        ends &= ends - 1;
        if (!ends) {
            keep(v, largest_over<ops>(steps, after, limit, count, v));
            break;
        }
        int w = __builtin_ctz(ends);
        ends &= ends - 1;
        vector a, b;
        largest_over_two<ops>(steps, after, limit, count, v, w, a, b);
        keep(v, a);
        keep(w, b);
    }
}

template <class ops>
void forward_sets(const search_steps& steps, uint32_t from, uint32_t to)
{
    constexpr uint32_t LANES = ops::LANES;
    const uint32_t all = bit(steps.free_count) - 1;
    const bool groups = groups_work<ops>(steps);
    for (uint32_t set = from; set < to;) {
        if (groups && set >= LANES && set % LANES == 0 && to - set >= LANES) {
            if constexpr (LANES > 1)
                forward_group<ops>(steps, set);
            set += LANES;
        } else {
            forward_set(steps, set, all & ~set);
            ++set;
        }
    }
}

template <class ops>
void backward_sets(const search_steps& steps, uint32_t high, uint32_t low)
{
    constexpr uint32_t LANES = ops::LANES;
    const bool groups = groups_work<ops>(steps);
    for (uint32_t set = high; set > low;) {
        if (groups && set % LANES == 0 && set - LANES >= low && set - LANES >= LANES) {
            uint32_t high_set = set - LANES;
            if constexpr (LANES > 1)
                backward_group<ops>(steps, high_set);
            set = high_set;
        } else {
            --set;
            backward_set(steps, set, set);
        }
    }
}

template <class ops>
void limits_in_lanes_of(const double* limit, double step, double* out, int count)
{
    if constexpr (ops::LANES == 1) {
        for (int k = 0; k < count; ++k)
            out[k] = limit_before_step(limit[k], step);
    } else {
        for (int k = 0; k < count; k += ops::LANES) {
            double lanes[ops::LANES];
            for (int lane = 0; lane < ops::LANES; ++lane)
                lanes[lane] = k + lane < count ? limit[k + lane] : -INF;
            ops::store(lanes, limit_before<ops>(limits_of<ops>(ops::load(lanes)), step));
            for (int lane = 0; lane < ops::LANES && k + lane < count; ++lane)
                out[k + lane] = lanes[lane];
        }
    }
}

template <class ops>
table_passes passes_of()
{
    return {forward_sets<ops>, backward_sets<ops>, limits_in_lanes_of<ops>};
}

}  // namespace
