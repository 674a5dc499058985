// SPDX-License-Identifier: MIT
// The exhaustive engine, which tries every tour fast enough to check the table search at 13
// and 14 cities, where the plain search would take minutes. Its block kernel is held to
// the plain minimum of the tours of a block; the whole engine to the table search up to
// 12 cities, where that is held to the plain search itself; and then the table search to
// the engine at 13 and 14 cities. Too slow under an emulator, so these run natively only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "city_kinds.h"
#include "exhaustive/engine.h"
#include "reference_search.h"
#include "search_outcome.h"
#include "driver/run.h"
#include "testing/testing.h"

namespace {

// The kernel's minimum gates the exact re-run of a block, so it must be exact to the bit:
// one that came out a bit too long would let a last-bit improvement slip by.
TEST(exhaustive_engine, block_minimum_is_exact_to_the_bit)
{
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int round = 0; round < 400; ++round) {
        int n = 5 + round % 10;
        std::vector<city_point> points;
        for (int k = 0; k < n; ++k)
            points.push_back({coordinate(random), coordinate(random)});
        set_cities(points);
        prepare_kernels();
        // A random prefix: its last city and the free cities behind it.
        std::vector<int32_t> order;
        for (int32_t c = 1; c < n; ++c)
            order.push_back(c);
        std::shuffle(order.begin(), order.end(), random);
        int block = 4 + int(random() % 5);
        if (block > n - 1)
            block = n - 1;
        int placed = n - 1 - block;
        double sum = 0.0;
        int32_t last = 0;
        for (int k = 0; k < placed; ++k) {
            sum += distance[last][order[k]];
            last = order[k];
        }
        uint32_t remaining = 0;
        for (int k = placed; k < n - 1; ++k)
            remaining |= 1u << order[k];
        // The plain search behind the same prefix: the shortest of the block's tours.
        start_search();
        for (int k = 0; k < placed; ++k) {
            tour[k + 1] = order[k];
            unvisited[order[k]] = 0;
        }
        reference_search_tours(placed + 1);
        double expected = best_length;
        SCOPED_TRACE("round " + std::to_string(round) + ", block of " + std::to_string(block));
        for (kernel_kind kind : {kernel_kind::portable, kernel_kind::avx2}) {
            if (!kernel_available(kind))
                continue;
            double got = kernel_for(kind)(sum, last, remaining);
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " != " << expected;
        }
    }
}

TEST(exhaustive_engine, gives_what_the_table_search_gives_with_every_kernel)
{
    std::mt19937_64 random(0xe61e);
    for (const auto& kind : city_kinds()) {
        for (int n = 2; n <= 12; ++n) {
            std::vector<city_point> points = kind.make(n, random);
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(n) + " cities");
            outcome table_search = run(points, [] { search_tours(1); });
            for (kernel_kind kernel : {kernel_kind::portable, kernel_kind::avx2}) {
                if (!kernel_available(kernel))
                    continue;
                outcome engine = run(points, [kernel] { exhaustive_search_tours(1, kernel); });
                EXPECT_TRUE(engine == table_search) << "kernel " << int(kernel) << ": " << describe(engine)
                                                    << "\ntable search: " << describe(table_search);
            }
        }
    }
}

TEST(exhaustive_engine, the_table_search_gives_what_it_gives_at_13_and_14_cities)
{
    struct engine_case {
        const char* kind;
        int cities;
    };
    const engine_case cases[] = {
        {"integer grid 0..2, ties everywhere", 13},
        {"regular polygon, shuffled", 13},
        {"within a few units in the last place of one point", 13},
        {"a cluster within 2e-15 of one point and one city far away", 13},
        {"lengths near and beyond the largest double", 13},
        {"random reals", 14},
    };
    std::mt19937_64 random(1314);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ", " + std::to_string(c.cities) + " cities");
        std::vector<city_point> points = city_kind_named(c.kind).make(c.cities, random);
        outcome engine = run(points, [] { exhaustive_search_tours(1, best_kernel()); });
        for (pass_kind passes : {pass_kind::scalar, pass_kind::portable, pass_kind::avx2}) {
            if (!passes_available(passes))
                continue;
            outcome table_search = run(points, [passes] { search_tours_in(1, passes_for(passes), test_table()); });
            EXPECT_TRUE(table_search == engine) << "passes " << int(passes) << ": " << describe(table_search)
                                                << "\nengine: " << describe(engine);
        }
    }
}

}  // namespace
