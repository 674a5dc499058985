// SPDX-License-Identifier: MIT
// The table search against trying every tour, bit for bit: the plain search on city files
// of every hard kind, the named cases of infinite and not-a-number lengths, and each kind
// of passes against the plain statement of the passes up to 20 cities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "city_kinds.h"
#include "driver/run.h"
#include "reference_search.h"
#include "search_outcome.h"
#include "testing/testing.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

const pass_kind PASS_KINDS[] = {pass_kind::scalar, pass_kind::portable, pass_kind::avx2};

// Whether AVX2 can run here, asked of the processor itself: the instructions (leaf 7), and
// the system's saving of the 256-bit registers they work in (AVX, OSXSAVE and XGETBV).
bool processor_runs_avx2()
{
#if defined(__x86_64__)
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    unsigned low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6)
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
#else
    return false;
#endif
}

// Every kind of passes this machine runs against a search that tries every tour.
template <class search>
void expect_every_kind_of_passes_to_match(const std::vector<city_point>& points, search exhaustive)
{
    outcome expected = run(points, exhaustive);
    for (pass_kind kind : PASS_KINDS) {
        if (!passes_available(kind))
            continue;
        outcome got = run(points, [kind] { search_tours_in(1, passes_for(kind), test_table()); });
        EXPECT_TRUE(got == expected) << "passes " << int(kind) << ": " << describe(got)
                                     << "\nevery tour: " << describe(expected);
    }
}

// On a processor with AVX but not AVX2 the AVX2 passes would end the program with an illegal
// instruction; the test command runs this test on such a processor, under an emulator.
TEST(table_search, takes_the_avx2_passes_exactly_where_the_processor_runs_them)
{
    EXPECT_EQ(passes_available(pass_kind::avx2), processor_runs_avx2());
    bool best_is_avx2 = passes_available(pass_kind::avx2) && best_passes().forward == passes_for(pass_kind::avx2).forward;
    EXPECT_EQ(best_is_avx2, processor_runs_avx2());
    EXPECT_TRUE(best_is_avx2 || best_passes().forward == passes_for(pass_kind::portable).forward);
}

TEST(table_search, gives_what_trying_every_tour_gives)
{
    std::mt19937_64 random(0x7ab1e);
    int kind_number = 0;
    for (const auto& kind : city_kinds()) {
        for (int n = 2; n <= 12; ++n) {
            // The plain search's time grows with the factorial of the cities: fewer files
            // from 11 on.
            int files = n <= 10 ? 4 : n == 11 ? kind_number % 2 == 0 : kind_number % 9 == 0;
            for (int file = 0; file < files; ++file) {
                std::vector<city_point> points = kind.make(n, random);
                SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(n) + " cities, file " + std::to_string(file));
                expect_every_kind_of_passes_to_match(points, [] { reference_search_tours(1); });
            }
        }
        ++kind_number;
    }
}

TEST(table_search, infinite_and_not_a_number_lengths_by_name)
{
    struct named_case {
        const char* name;
        std::vector<city_point> points;
        double length;
        std::vector<int32_t> order;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const named_case cases[] = {
        {"one city far away: every tour infinite, the first stays", {{0, 0}, {INF, 0}, {1, 1}, {2, 2}}, INF, {0, 1, 2, 3}},
        {"opposite infinities: infinite, not a number", {{0, 0}, {INF, 0}, {-INF, 0}, {1, 1}}, INF, {0, 1, 2, 3}},
        // Cities 1 and 2 share x = inf: every tour that steps between them is not a number,
        // 0 3 2 1 the last of them and the last tour of all.
        {"the last tour is not a number", {{0, 0}, {INF, 0}, {INF, 1}, {1, 1}}, nan, {0, 3, 2, 1}},
        // Cities 1 and 3 share x = inf; 0 4 3 1 2 is the last tour that steps between them,
        // and the tour after it is taken, whatever its length.
        {"the tour after the last that is not a number", {{0, 0}, {INF, 0}, {5, 5}, {INF, 7}, {1, 2}}, INF,
         {0, 4, 3, 2, 1}},
        {"two cities on one infinite spot", {{0, 0}, {INF, INF}, {INF, INF}}, nan, {0, 2, 1}},
        {"two cities, there and back through a coordinate of -inf", {{0, -INF}, {0, -INF}}, nan, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_every_kind_of_passes_to_match(c.points, [] { reference_search_tours(1); });
        outcome got = run(c.points, [] { search_tours(1); });
        double length;
        std::memcpy(&length, &got.length_bits, sizeof length);
        if (std::isnan(c.length))
            EXPECT_TRUE(std::isnan(length)) << length;
        else
            EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::vector<int32_t>(got.best.begin(), got.best.begin() + c.points.size()), c.order);
    }
}

// The limit of every state of the last search's table, as the tour reads them: -inf where
// the set is dead.
std::vector<double> limits_left(int n)
{
    const search_steps& steps = test_table().steps;
    std::vector<double> limits;
    for (uint32_t set = 1; set < 1u << (n - 1); ++set)
        for (int v = 0; v < n - 1; ++v)
            if (set & 1u << v)
                limits.push_back(limit_of(steps, v, set));
    return limits;
}

// Whether the last search left dead a set one city beyond one of the smallest sets, which
// the vector passes do one set at a time: a pass that forgot the dead sets there would read
// the stale shortest sums that a dead set keeps, as one did.
bool dead_beside_the_smallest_sets(int n)
{
    for (uint32_t set : {1u, 2u, 3u})
        for (int c = 2; c < n - 1; ++c)
            if (is_dead(test_table().steps, set | 1u << c))
                return true;
    return false;
}

// The table after a search holds every state's limit: each kind of passes must leave the
// same bits there as the plain statement, not only the same tour. Files of every kind from
// 10 to 20 cities: those where nearly every state lies on no shortest tour and most sets
// are dead, and those where every state lies on one.
TEST(table_search, every_kind_of_passes_leaves_the_limits_of_the_plain_statement)
{
    std::mt19937_64 random(1520);
    int dead_beside_smallest = 0;
    int every_state_alive = 0;
    int kind_number = 0;
    for (const auto& kind : city_kinds()) {
        for (int n : {10 + kind_number % 3, 13 + kind_number % 3, 15 + kind_number % 6}) {
            std::vector<city_point> points = kind.make(n, random);
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(n) + " cities");
            outcome expected = run(points, [] { search_tours_in(1, passes_for(pass_kind::scalar), test_table()); });
            double length;
            std::memcpy(&length, &expected.length_bits, sizeof length);
            // Infinite and not-a-number lengths are found without the passes.
            bool passes_ran = std::isfinite(length);
            std::vector<double> plain = limits_left(n);
            for (pass_kind other : {pass_kind::portable, pass_kind::avx2}) {
                if (!passes_available(other))
                    continue;
                outcome got = run(points, [other] { search_tours_in(1, passes_for(other), test_table()); });
                EXPECT_TRUE(got == expected) << "passes " << int(other) << ": " << describe(got)
                                             << "\nplain:    " << describe(expected);
                if (!passes_ran)
                    continue;
                std::vector<double> limits = limits_left(n);
                ASSERT_EQ(std::memcmp(limits.data(), plain.data(), plain.size() * sizeof(double)), 0)
                    << "passes " << int(other) << " leave other limits";
                if (other == pass_kind::portable) {
                    dead_beside_smallest += dead_beside_the_smallest_sets(n);
                    every_state_alive += std::count(limits.begin(), limits.end(), -INF) == 0;
                }
            }
        }
        ++kind_number;
    }
    // The files reach both ends.
    EXPECT_GE(dead_beside_smallest, 20);
    EXPECT_GE(every_state_alive, 6);
}

TEST(table_search, from_a_fixed_prefix)
{
    std::mt19937_64 random(3);
    for (const auto& kind : city_kinds()) {
        std::vector<city_point> points = kind.make(9, random);
        SCOPED_TRACE(kind.name);
        auto with_prefix = [](void (*search)(int32_t)) {
            return [search] {
                // City 5, then city 2, placed before the search.
                tour[1] = 5;
                tour[2] = 2;
                unvisited[5] = 0;
                unvisited[2] = 0;
                search(3);
            };
        };
        outcome expected = run(points, with_prefix(reference_search_tours));
        outcome got = run(points, with_prefix(search_tours));
        EXPECT_TRUE(got == expected) << describe(got) << "\nevery tour: " << describe(expected);
    }
}

}  // namespace
