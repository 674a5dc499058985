// The block kernel, written once over a small set of vector operations that each kernel's
// file supplies for its instruction set. Everything here is internal to the file that
// includes it, so builds for different instruction sets never share a definition.
//
// A block is every tour that goes on from a fixed prefix through the same last cities R.
// Split R into the three cities T that come first and the four S that end the tour: the
// six orders of T give six partial sums, and each goes on through the 24 orders of S.
// Those 24 tails are 22 vector additions of four lanes each, one per distinct partial sum,
// with the distances read from the table of S. Only the block's minimum comes out: the
// caller searches a block again, in order, when it holds an improvement.
#pragma once

#include "engine.h"

namespace landed {

namespace {

constexpr double NO_TOUR = __builtin_inf();

// The minimum over the 24 tails of S behind each of the ORDERS partial sums. The last two
// steps go on the multiply-add units where a kernel has them: on the processors measured,
// that split of the additions between the two kinds of unit ran fastest.
template <class ops, int ORDERS>
inline void tails(const tail_set& steps, const double* sums, const int32_t* ends, typename ops::vector* low)
{
    using vector = typename ops::vector;
    vector first[ORDERS];
    for (int q = 0; q < ORDERS; ++q)
        first[q] = ops::add(ops::broadcast(sums[q]), ops::load(steps.first[ends[q]]));
    for (int k = 0; k < 3; ++k) {
        vector to_second = ops::load(steps.second[k]);
        vector second[ORDERS];
        for (int q = 0; q < ORDERS; ++q)
            second[q] = ops::add(first[q], to_second);
        for (int m = 0; m < 2; ++m) {
            int row = 2 * k + m;
            vector to_third = ops::load(steps.third[row]);
            vector to_fourth = ops::load(steps.fourth[row]);
            vector to_start = ops::load(steps.closing[row]);
            for (int q = 0; q < ORDERS; ++q) {
                vector length = ops::add(second[q], to_third);
                length = ops::add_on_multiplier(length, to_fourth);
                length = ops::add_on_multiplier(length, to_start);
                low[q % ops::MINIMA] = ops::min(low[q % ops::MINIMA], length);
            }
        }
    }
}

// One set S with the partial sums of the orders of T = R - S in front of it.
template <int ORDERS>
struct tail_group {
    const tail_set* steps;
    double sums[ORDERS];
    int32_t ends[ORDERS];
};

template <class ops, int CITIES>
inline double block_minimum(double sum, int32_t last, uint32_t remaining)
{
    using vector = typename ops::vector;
    static_assert(CITIES >= 4 && CITIES <= 7, "a block ends in four cities and leaves at most three before them");
    constexpr int FIRSTS = CITIES - 4;
    constexpr int ORDERS = FIRSTS == 3 ? 6 : FIRSTS == 2 ? 2 : 1;
    constexpr int GROUPS = FIRSTS == 3 ? 35 : FIRSTS == 2 ? 15 : FIRSTS == 1 ? 5 : 1;
    int32_t city[CITIES];
    double after[CITIES];  // the sum after stepping from last to city[i]
    uint32_t rest = remaining;
    for (int i = 0; i < CITIES; ++i) {
        city[i] = __builtin_ctz(rest);
        rest &= rest - 1;
        after[i] = sum + distance[last][city[i]];
    }

    // All the scalar work first, so that the vector work of one group never waits on the
    // table look-ups of the next.
    tail_group<ORDERS> groups[GROUPS];
    int count = 0;
    if constexpr (FIRSTS == 0) {
        groups[count++] = {&tail_sets[tail_set_rank(remaining)], {sum}, {last}};
    } else if constexpr (FIRSTS == 1) {
        for (int i = 0; i < CITIES; ++i)
            groups[count++] = {&tail_sets[tail_set_rank(remaining & ~(1u << city[i]))], {after[i]}, {city[i]}};
    } else if constexpr (FIRSTS == 2) {
        for (int i = 0; i < CITIES; ++i) {
            for (int j = i + 1; j < CITIES; ++j) {
                int32_t x = city[i], y = city[j];
                groups[count++] = {&tail_sets[tail_set_rank(remaining & ~(1u << x) & ~(1u << y))],
                                   {after[i] + distance[x][y], after[j] + distance[y][x]},
                                   {y, x}};
            }
        }
    } else {
        for (int i = 0; i < CITIES; ++i) {
            for (int j = i + 1; j < CITIES; ++j) {
                for (int k = j + 1; k < CITIES; ++k) {
                    int32_t x = city[i], y = city[j], z = city[k];
                    double xy = after[i] + distance[x][y], xz = after[i] + distance[x][z];
                    double yx = after[j] + distance[y][x], yz = after[j] + distance[y][z];
                    double zx = after[k] + distance[z][x], zy = after[k] + distance[z][y];
                    groups[count++] = {&tail_sets[tail_set_rank(remaining & ~(1u << x) & ~(1u << y) & ~(1u << z))],
                                       {xy + distance[y][z], xz + distance[z][y], yx + distance[x][z],
                                        yz + distance[z][x], zx + distance[x][y], zy + distance[y][x]},
                                       {z, y, z, x, y, x}};
                }
            }
        }
    }

    vector low[ops::MINIMA];
    for (auto& v : low)
        v = ops::broadcast(NO_TOUR);
    for (int g = 0; g < GROUPS; ++g)
        tails<ops, ORDERS>(*groups[g].steps, groups[g].sums, groups[g].ends, low);
    vector all = low[0];
    for (int q = 1; q < ops::MINIMA; ++q)
        all = ops::min(all, low[q]);
    return ops::lowest_lane(all);
}

// The kernel for any block size, as the engine calls it.
template <class ops>
inline double any_block_minimum(double sum, int32_t last, uint32_t remaining)
{
    switch (__builtin_popcount(remaining)) {
    case 4:
        return block_minimum<ops, 4>(sum, last, remaining);
    case 5:
        return block_minimum<ops, 5>(sum, last, remaining);
    case 6:
        return block_minimum<ops, 6>(sum, last, remaining);
    default:
        return block_minimum<ops, 7>(sum, last, remaining);
    }
}

}  // namespace

}  // namespace landed
