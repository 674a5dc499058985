// SPDX-License-Identifier: MIT
// The block kernel, written once over a small set of vector operations that each kernel's
// file supplies for its instruction set. Everything here is internal to the file that
// includes it, so builds for different instruction sets never share a definition.
//
// A block is every tour that goes on from a fixed prefix through the same last cities R.
// Split R into the cities T that come first and the four S that end the tour: each order
// of T gives a partial sum, and each partial sum goes on through the 24 orders of S. Those
// 24 tails are 22 vector additions of four lanes each, one lane per first city of S, with
// the distances read from the table of S. Only the block's minimum comes out: the caller
// looks into a block again only when it holds a tour shorter than the best so far.
//
// The arithmetic, for one partial sum p that ends at city e, lane j and row r = 2k + m:
//
//     first  = p + steps.first[e][j]
//     second = first + steps.second[k][j]
//     length = second + steps.third[r][j] + steps.fourth[r][j] + steps.closing[r][j]
//
// each addition rounded on its own, left to right: a tour summed in the search's own order.
// tails() says it plainly, for blocks of four to seven cities; batch() says the same for
// six partial sums that share their last city, three at a time, for blocks of eight, and
// a kernel's file may give its own schedule of batch() for its instruction set.
#pragma once

#include <array>
#include <cstdint>

#include "exhaustive/engine.h"

namespace {

constexpr double NO_TOUR = __builtin_inf();

// The minimum over the 24 tails of S behind each of the ORDERS partial sums. The last two
// steps go on the multiply-add units where a kernel has them.
template <class ops, int ORDERS>
inline void tails(const ops& arithmetic, const tail_set& steps, const double* sums, const int32_t* ends,
                  typename ops::vector* low)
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
                length = arithmetic.add_on_multiplier(length, to_fourth);
                length = arithmetic.add_on_multiplier(length, to_start);
                low[q % ops::MINIMA] = ops::min(low[q % ops::MINIMA], length);
            }
        }
    }
}

// Six partial sums that end at the same city, so share the first step's row, through the
// 24 tails of S: the arithmetic of tails(), three partial sums at a time so that three
// chains of additions overlap and each row loaded serves all three. The sums themselves
// are the sum after three cities and one more step, to that city.
template <class ops>
inline void batch(const ops& arithmetic, const tail_set* steps, const double* first_row, const double* three,
                  const double* step, const uint16_t* after_three, const uint8_t* to_end, typename ops::vector* low)
{
    using vector = typename ops::vector;
    constexpr int CHAINS = 3;
    static_assert(ops::MINIMA >= CHAINS, "a running minimum for each chain");
    for (int q = 0; q < 6; q += CHAINS) {
        // Without this the compiler keeps every row of the table in registers across the
        // groups, runs out of them and spills.
        __asm__("" : "+r"(steps));
        vector to_first = ops::load(first_row);
        vector first[CHAINS];
        for (int c = 0; c < CHAINS; ++c)
            first[c] = ops::add(ops::broadcast(three[after_three[q + c]] + step[to_end[q + c]]), to_first);
        for (int k = 0; k < 3; ++k) {
            vector to_second = ops::load(steps->second[k]);
            vector second[CHAINS];
            for (int c = 0; c < CHAINS; ++c)
                second[c] = ops::add(first[c], to_second);
            for (int m = 0; m < 2; ++m) {
                int row = 2 * k + m;
                vector to_third = ops::load(steps->third[row]);
                vector to_fourth = ops::load(steps->fourth[row]);
                vector to_start = ops::load(steps->closing[row]);
                for (int c = 0; c < CHAINS; ++c) {
                    vector length = ops::add(second[c], to_third);
                    length = arithmetic.add_on_multiplier(length, to_fourth);
                    length = arithmetic.add_on_multiplier(length, to_start);
                    low[c] = ops::min(low[c], length);
                }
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

template <class ops>
inline double lowest(typename ops::vector* low)
{
    typename ops::vector all = low[0];
    for (int q = 1; q < ops::MINIMA; ++q)
        all = ops::min(all, low[q]);
    return ops::lowest_lane(all);
}

// Blocks of four to seven cities: one to three cities T before the four that end the tour.
template <class ops, int CITIES>
inline double block_minimum(double sum, int32_t last, uint32_t remaining)
{
    using vector = typename ops::vector;
    static_assert(CITIES >= 4 && CITIES <= 7, "a block ends in four cities and leaves at most three before them");
    constexpr int FIRSTS = CITIES - 4;
    constexpr int ORDERS = FIRSTS == 3 ? 6 : FIRSTS == 2 ? 2 : 1;
    constexpr int GROUPS = FIRSTS == 3 ? 35 : FIRSTS == 2 ? 15 : FIRSTS == 1 ? 5 : 1;
    ops arithmetic;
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
        tails<ops, ORDERS>(arithmetic, *groups[g].steps, groups[g].sums, groups[g].ends, low);
    return lowest<ops>(low);
}

// The 70 ways to split a block of eight cities, numbered 0 to 7, into the four T that come
// first and the four S that end the tour, and for each city e of T as the last of T, the
// six orders of the other three and where their sums stand in the tables of the block:
// the sum after three cities, and the step to e.
struct eight_split {
    uint8_t ending[4];  // S, ascending
    struct {
        uint8_t end;               // e
        uint16_t after_three[6];   // in three[] of block_minimum_8
        uint8_t to_end[6];         // in step[]
    } batches[4];
};

constexpr std::array<eight_split, 70> eight_splits()
{
    std::array<eight_split, 70> splits = {};
    int count = 0;
    for (int set = 0; set < 256; ++set) {
        if (__builtin_popcount(set) != 4)
            continue;
        eight_split& split = splits[count++];
        int first[4] = {}, firsts = 0, lasts = 0;
        for (int c = 0; c < 8; ++c) {
            if (set & (1 << c))
                split.ending[lasts++] = uint8_t(c);
            else
                first[firsts++] = c;
        }
        for (int e = 0; e < 4; ++e) {
            int end = first[e];
            int a = first[(e + 1) % 4], b = first[(e + 2) % 4], c = first[(e + 3) % 4];
            const int orders[6][3] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
            split.batches[e].end = uint8_t(end);
            for (int q = 0; q < 6; ++q) {
                split.batches[e].after_three[q] = uint16_t((orders[q][0] * 8 + orders[q][1]) * 8 + orders[q][2]);
                split.batches[e].to_end[q] = uint8_t(orders[q][2] * 8 + end);
            }
        }
    }
    return splits;
}

constexpr std::array<eight_split, 70> EIGHT_SPLITS = eight_splits();

// Blocks of eight cities: four T before the four S, in 280 batches. The sums of every order
// of three of the eight are made once per block; each order of T is one of them and one
// more step, to its last city e. The six orders that end at e share the row of the step
// from e into S, so they go through a batch together.
template <class ops>
inline double block_minimum_8(double sum, int32_t last, uint32_t remaining)
{
    using vector = typename ops::vector;
    ops arithmetic;
    int32_t city[8];
    uint32_t rest = remaining;
    for (int i = 0; i < 8; ++i) {
        city[i] = __builtin_ctz(rest);
        rest &= rest - 1;
    }
    double step[8 * 8];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            step[i * 8 + j] = distance[city[i]][city[j]];
    // three[(i * 8 + j) * 8 + k]: the sum after last, i, j, k, added left to right.
    double two[8 * 8], three[8 * 8 * 8];
    for (int i = 0; i < 8; ++i) {
        double one = sum + distance[last][city[i]];
        for (int j = 0; j < 8; ++j)
            two[i * 8 + j] = one + step[i * 8 + j];
    }
    for (int ij = 0; ij < 64; ++ij)
        for (int k = 0; k < 8; ++k)
            three[ij * 8 + k] = two[ij] + step[(ij % 8) * 8 + k];
    // The place of a set of four in tail_sets is a sum of binomials, one for each member
    // by its place in the set.
    int32_t rank_part[8][5];
    for (int i = 0; i < 8; ++i)
        for (int k = 1; k <= 4; ++k)
            rank_part[i][k] = binomial[city[i] - 1][k];

    vector low[ops::MINIMA];
    for (auto& v : low)
        v = ops::broadcast(NO_TOUR);
    for (const eight_split& split : EIGHT_SPLITS) {
        const tail_set* steps = &tail_sets[rank_part[split.ending[0]][1] + rank_part[split.ending[1]][2] +
                                           rank_part[split.ending[2]][3] + rank_part[split.ending[3]][4]];
        for (const auto& plan : split.batches)
            arithmetic.batch(steps, steps->first[city[plan.end]], three, step, plan.after_three, plan.to_end, low);
    }
    return lowest<ops>(low);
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
    case 7:
        return block_minimum<ops, 7>(sum, last, remaining);
    default:
        return block_minimum_8<ops>(sum, last, remaining);
    }
}

}  // namespace
