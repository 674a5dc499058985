// SPDX-License-Identifier: MIT
// The limit of a prefix sum before one step: worked cases at the edges of the double range,
// pairs at the edge of the step that leaves the limit where it is, and many random pairs,
// each held to a bisection over bit patterns, in every kind of lanes the search uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "search_outcome.h"
#include "solver/limit.h"
#include "testing/testing.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double LARGEST = std::numeric_limits<double>::max();

TEST(limit_before_step, worked_cases_at_the_edges)
{
    struct limit_case {
        const char* name;
        double limit;
        double step;
        double expected;
    };
    const limit_case cases[] = {
        {"no limit", INF, 5, INF},
        {"no limit, an infinite step", INF, INF, INF},
        {"an infinite step", 10, INF, -INF},
        {"a step beyond the limit", 1, 2, -INF},
        {"the smallest step beyond a limit of 0", 0, 0x1p-1074, -INF},
        {"a step of 0", 3.5, 0, 3.5},
        {"a step of 0 to a limit of 0", 0, 0, 0},
        {"exact", 100, 3, 97},
        // 1 + 2^-53 rounds to 1, whose last bit is even: up to 2^-53 stays within.
        {"a step as long as the limit", 1, 1, 0x1p-53},
        // The gap above 2 is twice the gap below it.
        {"a limit on a binade edge", 2, 1, 0x1.0000000000001p0},
        {"a half step", 1, 0.5, 0x1.0000000000001p-1},
        // 1 + 2^-52 is odd: its half gap above rounds up, so the sum must stay below it.
        {"a limit whose last bit is odd", 0x1.0000000000001p0, 1, from_bits(0x3cb7ffffffffffff)},
        {"near cancellation", 1, 1 - 0x1p-30, 0x1.000002p-30},
        {"the largest limit, a small step", LARGEST, 1, LARGEST},
        // Anything below 2^970, half the last gap, still rounds down to the largest double.
        {"the largest limit and step", LARGEST, LARGEST, from_bits(0x7c8fffffffffffff)},
        {"the largest limit, a step of half its last gap", LARGEST, 0x1p970, from_bits(0x7feffffffffffffe)},
        {"subnormals add exactly", 5 * 0x1p-1074, 2 * 0x1p-1074, 3 * 0x1p-1074},
        {"the smallest normal limit", 0x1p-1022, 0x1p-1074, from_bits(0x000fffffffffffff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bits(limit_before_step(c.limit, c.step)), bits(c.expected))
            << limit_before_step(c.limit, c.step) << " != " << c.expected;
    }
}

// The rule found the slow way: of the doubles from 0 up to the limit, whose bit patterns
// count up as they do, the last with which the machine's own addition of the step stays
// within the limit, found by bisection; -inf when not even 0 does, inf for no limit.
double below_by_bisection(double limit, double step)
{
    if (limit == INF)
        return INF;
    if (!(0.0 + step <= limit))
        return -INF;
    uint64_t within = bits(0.0);
    uint64_t beyond = bits(limit) + 1;  // the double after the limit, never within
    while (beyond - within > 1) {
        uint64_t middle = within + (beyond - within) / 2;
        if (from_bits(middle) + step <= limit)
            within = middle;
        else
            beyond = middle;
    }
    return from_bits(within);
}

// Each kind of lanes this machine runs, for a group of limits and one step, against the
// bisection: the lanes all alike (where the step that leaves them where they are answers
// for the whole vector), and each beside limits that need the whole rule.
void expect_every_kind_of_lanes_to_bisect(double limit, double step)
{
    const double others[] = {-INF, INF, 1, 0x1p-1060, 5e-324, 3e300, 0};
    std::vector<std::vector<double>> groups = {{limit, limit, limit, limit}};
    for (double other : others)
        groups.push_back({other, limit, limit, other});
    for (pass_kind kind : {pass_kind::scalar, pass_kind::portable, pass_kind::avx2}) {
        if (!passes_available(kind))
            continue;
        for (const auto& group : groups) {
            double got[4];
            lanes_for(kind)(group.data(), step, got, 4);
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_EQ(bits(got[lane]), bits(below_by_bisection(group[lane], step)))
                    << "passes " << int(kind) << ", lane " << lane << ": limit " << group[lane] << ", step " << step;
        }
    }
}

// A sum t + step rounds to the limit itself while step is below half the gap from the limit
// to the next double: there the answer is the limit, and where step is half the gap it is
// the limit only if its last bit is even. The pairs on both sides of that edge, at every end
// of the double range.
TEST(limit_before_step, at_the_edge_of_the_step_that_leaves_the_limit_alone)
{
    const double limits[] = {
        1, 0x1.0000000000001p0, 2, 3, 1000.5, 0x1.fffffffffffffp0, 1e-300, 0x1p-1022, 0x1p-1021,
        0x1.0000000000001p-1022, 0x1p-1074, 3 * 0x1p-1074, 0x1p-1060, LARGEST, from_bits(bits(LARGEST) - 1),
        0x1p1023, 1e308, 0};
    for (double limit : limits) {
        // Half the gap above, as a double where it is one; above the largest double the next
        // value is 2^1024. Below 2^-1021 half the gap is 2^-1075, no double: the steps
        // around it are 0 and the smallest subnormal.
        double gap = limit == LARGEST ? 0x1p971 : from_bits(bits(limit) + 1) - limit;
        std::vector<double> steps = {0, 0x1p-1074, limit, from_bits(bits(limit) + 1)};
        if (gap > 0x1p-1074) {
            double half = gap / 2;
            steps.insert(steps.end(), {half, from_bits(bits(half) - 1), from_bits(bits(half) + 1), gap, half / 2});
        }
        for (double step : steps) {
            SCOPED_TRACE("limit " + std::to_string(bits(limit)) + ", step " + std::to_string(bits(step)));
            EXPECT_EQ(bits(limit_before_step(limit, step)), bits(below_by_bisection(limit, step)))
                << limit_before_step(limit, step) << " != " << below_by_bisection(limit, step);
            expect_every_kind_of_lanes_to_bisect(limit, step);
        }
    }
}

// Limits over the whole range, and steps of every size against them: far smaller, near
// them (where the difference cancels), equal, larger, zero, subnormal and infinite.
std::vector<std::pair<double, double>> random_pairs(int count)
{
    std::mt19937_64 random(0x11317);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_int_distribution<uint64_t> fraction(0, (uint64_t(1) << 52) - 1);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> shift(1, 60);
    std::uniform_int_distribution<int> near(-3, 3);
    std::vector<std::pair<double, double>> pairs;
    while (int(pairs.size()) < count) {
        double limit = std::ldexp(1.0 + std::ldexp(double(fraction(random)), -52), exponent(random));
        if (kind(random) == 0)
            limit = std::ldexp(1.0, exponent(random));  // a binade edge
        if (kind(random) == 0)
            limit = from_bits(bits(LARGEST) - uint64_t(random() % 4));
        if (std::isinf(limit))
            limit = LARGEST;
        double step = 0;
        switch (kind(random)) {
        case 0: step = limit * std::ldexp(1.0, -shift(random)); break;
        case 1: step = limit - std::ldexp(limit, -shift(random)); break;
        case 2: step = from_bits(bits(limit) + uint64_t(near(random))); break;
        case 3: step = limit * (0.25 + 0.5 * std::ldexp(double(fraction(random)), -52)); break;
        case 4: step = std::ldexp(double(fraction(random) % 1000), -1074); break;
        case 5: step = 0; break;
        case 6: step = INF; break;
        case 7: step = limit * 1.5; break;
        default: step = std::ldexp(1.0 + std::ldexp(double(fraction(random)), -52), exponent(random)); break;
        }
        if (std::isnan(step) || step < 0)
            continue;
        pairs.push_back({limit, step});
    }
    return pairs;
}

TEST(limit_before_step, finds_what_bisection_finds_over_the_whole_range)
{
    for (const auto& [limit, step] : random_pairs(200000)) {
        ASSERT_EQ(bits(limit_before_step(limit, step)), bits(below_by_bisection(limit, step)))
            << "limit " << limit << " (" << bits(limit) << "), step " << step << " (" << bits(step) << ")";
    }
}

// The backward pass works out the rule for several limits at once in the lanes of its
// kind: each lane must be the scalar rule's, bit for bit, whatever its neighbours hold. (The
// plain statement's lanes are the scalar rule itself.)
TEST(limit_before_step, every_kind_of_lanes_gives_the_scalar_rule)
{
    std::vector<std::pair<double, double>> pairs = random_pairs(40000);
    std::mt19937_64 random(5);
    for (pass_kind kind : {pass_kind::portable, pass_kind::avx2}) {
        if (!passes_available(kind))
            continue;
        SCOPED_TRACE(int(kind));
        for (std::size_t k = 0; k + 8 <= pairs.size(); k += 8) {
            // Eight limits, some of them infinite or -inf as the pass meets them, and one step.
            double limits[8];
            for (int lane = 0; lane < 8; ++lane) {
                limits[lane] = pairs[k + lane].first;
                if (random() % 8 == 0)
                    limits[lane] = random() % 2 ? INF : -INF;
            }
            double step = pairs[k].second;
            double got[8];
            lanes_for(kind)(limits, step, got, 8);
            for (int lane = 0; lane < 8; ++lane) {
                double expected = limit_before_step(limits[lane], step);
                ASSERT_EQ(bits(got[lane]), bits(expected)) << "limit " << limits[lane] << ", step " << step;
            }
        }
    }
}

}  // namespace
