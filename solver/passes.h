// SPDX-License-Identifier: MIT
// The two passes of the table search, written once: the plain statement for one set at a
// time, and the same arithmetic for LANES consecutive sets at once over a small set of
// vector operations (ops) that each pass's file instantiates for its instruction set. What
// they compute, in the notation used here (the state (v, S), shortest, limit, below), and
// why it is exact, is told at the top of walk_search.cpp. Everything here is internal to
// the file that includes it, so builds for different instruction sets never share a
// definition.
//
// The groups. The vector passes take the sets in groups of LANES consecutive ones, H + l for
// l = 0 ... LANES - 1, where H holds none of the low cities, those of the bits of l (city 0
// for two lanes, cities 0 and 1 for four). Any other city u is in all of a group's sets or
// in none, and its states for them, (u, H + l) or (u, H + l + u), stand side by side in its
// row at key(u, H): one vector, lane l for the set H + l. A low city x is in half of the
// sets; its states for the lanes without it are LANES / 2 entries side by side at
// key(x, H) = H / 2, and the states of one lane lead to and from those of another lane of
// the same group. So a group settles its low cities first, lane against lane in registers
// (low_up, low_down), and then does the other cities with whole vectors, four ends at a
// time. The ranges of sets give every group a city in H (H >= LANES), so the groups work
// for any number of cities, and the small searches that the tests hold to trying every
// tour run them too.
//
// What the passes need of ops, beyond the arithmetic and comparisons each file names, to
// move lanes for the low cities: halves_low(a, b) = a0 a1 b0 b1 and halves_high(a, b) =
// a2 a3 b2 b3, the low or the high halves of a and b side by side; interleave_low(a, b) =
// a0 b0 a2 b2 and interleave_high(a, b) = a1 b1 a3 b3; load_half and store_half, lanes 0
// and 1 from or to memory. The portable passes are four lanes made of pairs of two
// (pair_ops), which need of their two-lane ops only halves_low(a, b) = a0 b0 and
// halves_high(a, b) = a1 b1.
#pragma once

#include <cstdint>

#include "solver/limit.h"
#include "solver/state_table.h"

namespace {

// Built-ins, not the standard library: no shared inline function may be compiled here.
constexpr double INF = __builtin_inf();

uint32_t bit(int city)
{
    return 1u << city;
}

// The plain forward statement for the set P and some of the cities j not in it: the
// shortest sum of the state (j, P + j).
inline void forward_set(const search_steps& steps, uint32_t set, uint32_t ends)
{
    if (set == 0) {
        for (; ends; ends &= ends - 1) {
            int j = __builtin_ctz(ends);
            steps.entries[j][key(j, set)] = steps.prefix_sum + steps.first[j];
        }
        return;
    }
    int before[MAX_FREE];
    double sum[MAX_FREE];
    int count = 0;
    for (uint32_t cities = set; cities; cities &= cities - 1) {
        int i = __builtin_ctz(cities);
        before[count] = i;
        sum[count++] = steps.entries[i][key(i, set)];
    }
    for (; ends; ends &= ends - 1) {
        int j = __builtin_ctz(ends);
        double shortest = INF;
        for (int k = 0; k < count; ++k) {
            double length = sum[k] + steps.step[before[k]][j];
            // No sum here is -0 or not a number, so this is the exact minimum.
            shortest = length < shortest ? length : shortest;
        }
        steps.entries[j][key(j, set)] = shortest;
    }
}

// The plain backward statement for the set S and some of its cities v: the limit of the
// state (v, S), kept where it is at least the state's shortest sum, the entry it replaces.
inline void backward_set(const search_steps& steps, uint32_t set, uint32_t ends)
{
    const uint32_t all = bit(steps.free_count) - 1;
    int after[MAX_FREE];
    double limit[MAX_FREE];
    int count = 0;
    for (uint32_t cities = all & ~set; cities; cities &= cities - 1) {
        int c = __builtin_ctz(cities);
        double entry = limit_of(steps, c, set | bit(c));
        // Most states lie on no shortest walk: nothing to carry back from them.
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
        double& entry = steps.entries[v][key(v, set)];
        entry = largest >= entry ? largest : -INF;
    }
}

// One set at a time.
struct scalar_ops {
    static constexpr int LANES = 1;
};

// max(largest, limit_before_step(limit, step)) for each lane, in the steps of limit.cpp.
// The answer is at most limit, and limit itself where the step leaves the limit where it
// is (limit + step <= limit): so wherever that holds, or limit is no larger than largest,
// max(largest, limit) is the answer. Else the guess, and of the guess and its neighbour on
// the side where the answer lies (below where the guess is not within, above where it is)
// the one that is within: settled where exactly one of the two is. A lane that this leaves
// unsettled takes the scalar rule itself: hardly any, and among them those of the largest
// double and of +inf, whose gap above is no double (the passes never meet +inf, which the
// first step answers). Lanes of -inf, and any that the first step would answer, come out
// right here too.
template <class ops>
inline __attribute__((always_inline)) typename ops::vector max_before_step(typename ops::vector largest,
                                                                           typename ops::vector limit,
                                                                           double step_value)
{
    using vector = typename ops::vector;
    using mask = typename ops::mask;
    const vector step = ops::broadcast(step_value);
    // Not a number only where -inf meets an infinite step, whose answer is -inf too.
    if (!ops::any(ops::less(limit, ops::add(limit, step))) || !ops::any(ops::less(largest, limit)))
        return ops::max(largest, limit);
    auto within = [&](vector sum) { return ops::less_equal(ops::add(sum, step), limit); };
    vector half_gap = ops::mul(ops::sub(ops::step_up(limit), limit), ops::broadcast(0.5));
    vector guess = ops::add(ops::sub(limit, step), half_gap);
    mask guess_within = within(guess);
    vector other = ops::select(guess_within, ops::step_up(guess), ops::step_down(guess));
    mask other_within = within(other);
    mask settled = ops::select_mask(guess_within, ops::but_not(guess_within, other_within), other_within);
    mask reachable = ops::less_equal(step, limit);
    vector result = ops::select(reachable, ops::select(guess_within, guess, other), ops::broadcast(-INF));
    mask unsettled = ops::but_not(reachable, settled);
    if (__builtin_expect(ops::any(unsettled), 0)) {
        double lanes[ops::LANES];
        ops::store(lanes, result);
        for (int lane = 0; lane < ops::LANES; ++lane)
            if (ops::lane_set(unsettled, lane))
                lanes[lane] = limit_before_step(ops::lane(limit, lane), step_value);
        result = ops::load(lanes);
    }
    return ops::max(largest, result);
}

// The low cities of a group, and their bits.
template <class ops>
constexpr int LOW_CITIES = ops::LANES == 4 ? 2 : ops::LANES == 2 ? 1 : 0;
template <class ops>
constexpr uint32_t LOW = uint32_t(ops::LANES) - 1;

// Lane l + bit(x) of the result takes lane l of v, for each lane l without the low city x;
// the lanes without x take fill.
template <class ops, int x>
inline typename ops::vector low_up(typename ops::vector v, typename ops::vector fill)
{
    if constexpr ((1 << x) == ops::LANES / 2)
        return ops::halves_low(fill, v);
    else
        return ops::interleave_low(fill, v);
}

// Lane l of the result takes lane l + bit(x) of v, for each lane l without the low city x;
// the lanes with x take fill.
template <class ops, int x>
inline typename ops::vector low_down(typename ops::vector v, typename ops::vector fill)
{
    if constexpr ((1 << x) == ops::LANES / 2)
        return ops::halves_high(v, fill);
    else
        return ops::interleave_high(v, fill);
}

// The lanes without the low city x, in ascending order, from or to the LANES / 2 entries
// that hold them side by side; the other lanes of what is loaded hold anything.
template <class ops, int x>
inline typename ops::vector load_low_states(const double* entries)
{
    auto half = ops::load_half(entries);
    if constexpr ((1 << x) == ops::LANES / 2)
        return half;
    else
        return ops::halves_low(half, ops::interleave_high(half, half));  // e0 e1 e1 e1
}

template <class ops, int x>
inline void store_low_states(double* entries, typename ops::vector v)
{
    if constexpr ((1 << x) == ops::LANES / 2)
        ops::store_half(entries, v);
    else
        ops::store_half(entries, ops::interleave_low(v, ops::halves_high(v, v)));  // v0 v2 v2 v2
}

// Four lanes made of two vectors of two: the portable passes' groups of four sets, with
// the cost of a group spread over twice the work. Any ops of two lanes will do.
template <class half>
struct pair_ops {
    static_assert(half::LANES == 2, "a pair of two-lane vectors");
    static constexpr int LANES = 4;
    using part = typename half::vector;
    using part_mask = typename half::mask;
    struct vector {
        part low, high;  // lanes 0 1 and 2 3
    };
    struct mask {
        part_mask low, high;
    };

    static vector broadcast(double value) { return {half::broadcast(value), half::broadcast(value)}; }
    static vector load(const double* lanes) { return {half::load(lanes), half::load(lanes + 2)}; }
    static void store(double* lanes, vector v)
    {
        half::store(lanes, v.low);
        half::store(lanes + 2, v.high);
    }
    static vector add(vector a, vector b) { return {half::add(a.low, b.low), half::add(a.high, b.high)}; }
    static vector sub(vector a, vector b) { return {half::sub(a.low, b.low), half::sub(a.high, b.high)}; }
    static vector mul(vector a, vector b) { return {half::mul(a.low, b.low), half::mul(a.high, b.high)}; }
    static vector min(vector a, vector b) { return {half::min(a.low, b.low), half::min(a.high, b.high)}; }
    static vector max(vector a, vector b) { return {half::max(a.low, b.low), half::max(a.high, b.high)}; }
    static mask less(vector a, vector b) { return {half::less(a.low, b.low), half::less(a.high, b.high)}; }
    static mask less_equal(vector a, vector b) { return {half::less_equal(a.low, b.low), half::less_equal(a.high, b.high)}; }
    static mask not_equal(vector a, vector b) { return {half::not_equal(a.low, b.low), half::not_equal(a.high, b.high)}; }
    static vector select(mask where, vector a, vector b)
    {
        return {half::select(where.low, a.low, b.low), half::select(where.high, a.high, b.high)};
    }
    static mask select_mask(mask where, mask a, mask b)
    {
        return {half::select_mask(where.low, a.low, b.low), half::select_mask(where.high, a.high, b.high)};
    }
    static mask either(mask a, mask b) { return {half::either(a.low, b.low), half::either(a.high, b.high)}; }
    static mask but_not(mask a, mask b) { return {half::but_not(a.low, b.low), half::but_not(a.high, b.high)}; }
    static bool any(mask m) { return half::any(half::either(m.low, m.high)); }
    static bool lane_set(mask m, int lane) { return lane < 2 ? half::lane_set(m.low, lane) : half::lane_set(m.high, lane - 2); }
    static double lane(vector v, int lane) { return lane < 2 ? half::lane(v.low, lane) : half::lane(v.high, lane - 2); }
    static vector step_up(vector v) { return {half::step_up(v.low), half::step_up(v.high)}; }
    static vector step_down(vector v) { return {half::step_down(v.low), half::step_down(v.high)}; }

    static vector halves_low(vector a, vector b) { return {a.low, b.low}; }
    static vector halves_high(vector a, vector b) { return {a.high, b.high}; }
    static vector interleave_low(vector a, vector b)
    {
        return {half::halves_low(a.low, b.low), half::halves_low(a.high, b.high)};
    }
    static vector interleave_high(vector a, vector b)
    {
        return {half::halves_high(a.low, b.low), half::halves_high(a.high, b.high)};
    }
    static vector load_half(const double* lanes) { return {half::load(lanes), half::load(lanes)}; }
    static void store_half(double* lanes, vector v) { half::store(lanes, v.low); }
};

// So many ends at once: a type for each, for the lambdas below.
template <int E>
struct ends_at_once {
    static constexpr int value = E;
};

// Runs body(first, ends_at_once<E>) over count ends, four at a time and the rest together.
template <class body>
inline __attribute__((always_inline)) void in_blocks(int count, body&& run)
{
    int first = 0;
    for (; first + 4 <= count; first += 4)
        run(first, ends_at_once<4>{});
    switch (count - first) {
    case 3: run(first, ends_at_once<3>{}); break;
    case 2: run(first, ends_at_once<2>{}); break;
    case 1: run(first, ends_at_once<1>{}); break;
    default: break;
    }
}

// The shortest sums of E ends, each over all the cities before it: E chains of minima side
// by side, so that none waits on another, and each sum loaded once for all of them.
template <class ops, int E>
inline __attribute__((always_inline)) void shortest_over(const double* const* rows, const typename ops::vector* sum,
                                                         int count, const int* ends, typename ops::vector* out)
{
    typename ops::vector shortest[E];
    #pragma GCC unroll 4
    for (int e = 0; e < E; ++e)
        shortest[e] = ops::broadcast(INF);
    for (int k = 0; k < count; ++k) {
        const double* row = rows[k];
        #pragma GCC unroll 4
        for (int e = 0; e < E; ++e)
            shortest[e] = ops::min(shortest[e], ops::add(sum[k], ops::broadcast(row[ends[e]])));
    }
    #pragma GCC unroll 4
    for (int e = 0; e < E; ++e)
        out[e] = shortest[e];
}

// The largest limits before the steps from E ends to each city after them, as above.
template <class ops, int E>
inline __attribute__((always_inline)) void largest_over(const search_steps& steps, const int* after,
                                                        const typename ops::vector* limit, int count, const int* ends,
                                                        typename ops::vector* out)
{
    typename ops::vector largest[E];
    const double* rows[E];
    #pragma GCC unroll 4
    for (int e = 0; e < E; ++e) {
        largest[e] = ops::broadcast(-INF);
        rows[e] = steps.step[ends[e]];
    }
    for (int k = 0; k < count; ++k) {
        int c = after[k];
        #pragma GCC unroll 4
        for (int e = 0; e < E; ++e)
            largest[e] = max_before_step<ops>(largest[e], limit[k], rows[e][c]);
    }
    #pragma GCC unroll 4
    for (int e = 0; e < E; ++e)
        out[e] = largest[e];
}

// A limit where a prefix can reach it, -inf where even the shortest sum is beyond it.
template <class ops>
inline typename ops::vector keep(typename ops::vector largest, typename ops::vector shortest)
{
    return ops::select(ops::less_equal(shortest, largest), largest, ops::broadcast(-INF));
}

// The states one step on from the sets H + 0 ... H + LANES - 1, H without low cities. The
// cities of H come before the end in every lane: whole vectors. The low cities as ends take
// those first, and then the step from the other low city, in the lanes whose sets hold it;
// then they come before the other ends in those lanes.
template <class ops>
void forward_group(const search_steps& steps, uint32_t high_set)
{
    using vector = typename ops::vector;
    const uint32_t all = bit(steps.free_count) - 1;
    const uint32_t low_states = high_set >> 1;  // key(x, H) for a low city x
    const vector none = ops::broadcast(INF);
    const double* rows[MAX_FREE];  // the steps from each city before the end
    vector sum[MAX_FREE];
    int count = 0;
    for (uint32_t cities = high_set; cities; cities &= cities - 1) {
        int i = __builtin_ctz(cities);
        rows[count] = steps.step[i];
        sum[count++] = ops::load(steps.entries[i] + key(i, high_set));
    }

    // Lane l of low[x] is the state (x, H + l + x), for the lanes l without x.
    constexpr int LOWS = LOW_CITIES<ops>;
    const int low_ends[2] = {0, 1};
    vector low[LOWS];
    shortest_over<ops, LOWS>(rows, sum, count, low_ends, low);
    if constexpr (LOWS == 2) {
        // The other low city y stands before x in the lanes that hold y; it got there from H
        // alone, lane 0, which no low city adds to: settled already.
        vector from_1 = low_up<ops, 1>(ops::add(low[1], ops::broadcast(steps.step[1][0])), none);
        vector from_0 = low_up<ops, 0>(ops::add(low[0], ops::broadcast(steps.step[0][1])), none);
        low[0] = ops::min(low[0], from_1);
        low[1] = ops::min(low[1], from_0);
        store_low_states<ops, 1>(steps.entries[1] + low_states, low[1]);
    }
    store_low_states<ops, 0>(steps.entries[0] + low_states, low[0]);
    rows[count] = steps.step[0];
    sum[count++] = low_up<ops, 0>(low[0], none);
    if constexpr (LOWS == 2) {
        rows[count] = steps.step[1];
        sum[count++] = low_up<ops, 1>(low[1], none);
    }

    int ends[MAX_FREE];
    int end_count = 0;
    for (uint32_t cities = all & ~high_set & ~LOW<ops>; cities; cities &= cities - 1)
        ends[end_count++] = __builtin_ctz(cities);
    in_blocks(end_count, [&](int first, auto width) {
        constexpr int E = decltype(width)::value;
        vector shortest[E];
        shortest_over<ops, E>(rows, sum, count, ends + first, shortest);
        #pragma GCC unroll 4
        for (int e = 0; e < E; ++e)
            ops::store(steps.entries[ends[first + e]] + key(ends[first + e], high_set), shortest[e]);
    });
}

// The limits of the states of the sets H + LANES - 1 ... H + 0. The cities outside H that
// are not low come after the end in every lane: whole vectors. The low cities as ends take
// those first, and then the step to the other low city, in the lanes whose sets lack it;
// then they come after the cities of H as ends in those lanes. A group whose states all come
// out -inf is marked dead and nothing of it is written; one whose groups one city further
// on are all dead or -inf is dead without reading an entry of its own.
template <class ops>
void backward_group(const search_steps& steps, uint32_t high_set)
{
    using vector = typename ops::vector;
    using mask = typename ops::mask;
    constexpr int LANES = ops::LANES;
    const uint32_t all = bit(steps.free_count) - 1;
    const uint32_t low_states = high_set >> 1;  // key(x, H) for a low city x
    const vector none = ops::broadcast(-INF);
    int after[MAX_FREE];
    vector limit[MAX_FREE];
    int count = 0;
    for (uint32_t cities = all & ~high_set & ~LOW<ops>; cities; cities &= cities - 1) {
        int c = __builtin_ctz(cities);
        // The states (c, H + l + c), the group one city further on. Most states lie on no
        // shortest walk: nothing to carry back from them.
        if (is_dead(steps, high_set | bit(c)))
            continue;
        vector entry = ops::load(steps.entries[c] + key(c, high_set));
        if (ops::any(ops::not_equal(entry, none))) {
            after[count] = c;
            limit[count++] = entry;
        }
    }
    if (count == 0) {
        mark_dead(steps, high_set, LANES);
        return;
    }

    // Lane l of low[x] is the state (x, H + l) for the lanes l with x, and once moved down
    // the state (x, H + l + x) for those without, as its row holds them.
    constexpr int LOWS = LOW_CITIES<ops>;
    const int low_ends[2] = {0, 1};
    vector low[LOWS];
    vector shortest[LOWS];
    largest_over<ops, LOWS>(steps, after, limit, count, low_ends, low);
    low[0] = low_down<ops, 0>(low[0], none);
    shortest[0] = load_low_states<ops, 0>(steps.entries[0] + low_states);
    if constexpr (LOWS == 2) {
        low[1] = low_down<ops, 1>(low[1], none);
        shortest[1] = load_low_states<ops, 1>(steps.entries[1] + low_states);
        // The other low city y comes after x in the lanes that lack y; its state there is
        // in the group's last set, which every low city is in: settled once kept.
        vector kept_0 = keep<ops>(low[0], shortest[0]);
        vector kept_1 = keep<ops>(low[1], shortest[1]);
        low[0] = max_before_step<ops>(low[0], low_down<ops, 0>(kept_1, none), steps.step[0][1]);
        low[1] = max_before_step<ops>(low[1], low_down<ops, 1>(kept_0, none), steps.step[1][0]);
    }
    mask alive = ops::not_equal(none, none);
    for (int x = 0; x < LOWS; ++x) {
        low[x] = keep<ops>(low[x], shortest[x]);
        alive = ops::either(alive, ops::not_equal(low[x], none));
        if (ops::any(ops::not_equal(low[x], none))) {
            after[count] = x;
            limit[count++] = low[x];
        }
    }

    int ends[MAX_FREE];
    int end_count = 0;
    for (uint32_t cities = high_set; cities; cities &= cities - 1)
        ends[end_count++] = __builtin_ctz(cities);
    vector result[MAX_FREE];
    in_blocks(end_count, [&](int first, auto width) {
        constexpr int E = decltype(width)::value;
        vector largest[E];
        largest_over<ops, E>(steps, after, limit, count, ends + first, largest);
        #pragma GCC unroll 4
        for (int e = 0; e < E; ++e) {
            vector kept = keep<ops>(largest[e], ops::load(steps.entries[ends[first + e]] + key(ends[first + e], high_set)));
            alive = ops::either(alive, ops::not_equal(kept, none));
            result[first + e] = kept;
        }
    });
    if (!ops::any(alive)) {
        mark_dead(steps, high_set, LANES);
        return;
    }
    store_low_states<ops, 0>(steps.entries[0] + low_states, low[0]);
    if constexpr (LOWS == 2)
        store_low_states<ops, 1>(steps.entries[1] + low_states, low[1]);
    for (int e = 0; e < end_count; ++e)
        ops::store(steps.entries[ends[e]] + key(ends[e], high_set), result[e]);
}

template <class ops>
void forward_sets(const search_steps& steps, uint32_t from, uint32_t to)
{
    constexpr uint32_t LANES = ops::LANES;
    const uint32_t all = bit(steps.free_count) - 1;
    for (uint32_t set = from; set < to;) {
        if constexpr (LANES > 1) {
            if (set >= LANES && set % LANES == 0 && to - set >= LANES) {
                forward_group<ops>(steps, set);
                set += LANES;
                continue;
            }
        }
        forward_set(steps, set, all & ~set);
        ++set;
    }
}

template <class ops>
void backward_sets(const search_steps& steps, uint32_t high, uint32_t low)
{
    constexpr uint32_t LANES = ops::LANES;
    for (uint32_t set = high; set > low;) {
        if constexpr (LANES > 1) {
            if (set % LANES == 0 && set - LANES >= low && set - LANES >= LANES) {
                set -= LANES;
                backward_group<ops>(steps, set);
                continue;
            }
        }
        --set;
        backward_set(steps, set, set);
    }
}

template <class ops>
table_passes passes_of()
{
    return {forward_sets<ops>, backward_sets<ops>};
}

}  // namespace
