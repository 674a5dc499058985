// SPDX-License-Identifier: MIT
// The distance table and the search: the small cases worked out by hand, and the distances
// bit for bit, at the edges of the range and against a computation of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "city_kinds.h"
#include "driver/run.h"
#include "search_outcome.h"

namespace {

using point = city_point;

void run_search(const std::vector<point>& points)
{
    set_cities(points);
    start_search();
    search_tours(1);
}

std::vector<int32_t> best_order()
{
    return std::vector<int32_t>(best_tour, best_tour + city_count);
}

TEST(search, small_cases_worked_out_by_hand)
{
    struct small_case {
        std::string name;
        std::vector<point> points;
        double length;
        std::vector<int32_t> order;
    };
    const small_case cases[] = {
        {"one city: nothing is tried", {{5, 5}}, 1e200, {0}},
        {"two cities: there and back", {{0, 0}, {3, 4}}, 10, {0, 1}},
        {"3-4-5 triangle: the first of two equal tours", {{0, 0}, {3, 0}, {0, 4}}, 12, {0, 1, 2}},
        {"unit square: the first shortest tour", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 4, {0, 1, 3, 2}},
        {"all on one spot", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, 0, {0, 1, 2, 3}},
        {"negative and fractional", {{-1.5, 0}, {0, 2}, {1.5, 0}, {0, -2}}, 10, {0, 1, 2, 3}},
        {"a long way round only: the first tour still counts", {{0, 0}, {1e200, 0}, {0, 1e200}},
         3.4142135623730945e+200, {0, 1, 2}},
        {"every tour at least the start value", {{0, 0}, {1e200, 0}, {0, 1e200}, {1e200, 1e200}}, 4e200,
         {0, 1, 3, 2}},
        {"every tour infinitely long: the first one", {{0, 0}, {1e308, 0}, {-1e308, 0}},
         std::numeric_limits<double>::infinity(), {0, 1, 2}},
        {"distances below the square of the smallest double",
         {{0, 0}, {1e-170, 0}, {0, 2e-170}, {3e-170, 1e-170}, {2e-170, 3e-170}}, 9.70820393249937e-170,
         {0, 2, 4, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_search(c.points);
        EXPECT_EQ(best_length, c.length);
        EXPECT_EQ(best_order(), c.order);
    }
}

TEST(search, distances_are_rounded_step_by_step_in_both_directions)
{
    struct distance_case {
        const char* name;
        point from;
        point to;
        uint64_t bits;  // the distance, as a system with a wide exponent range rounds it
        uint64_t fused_bits;  // what a multiply-add in place of a product and the sum gives, where it differs
    };
    const distance_case cases[] = {
        {"3-4-5", {0, 0}, {3, 4}, 0x4014000000000000, 0},
        {"a fused multiply-add rounds up", {-69.111, 43.224}, {32.051, -71.404}, 0x40631c44ab433362, 0x40631c44ab433363},
        {"a fused multiply-add rounds down", {24.785, 2.452}, {-87.142, 97.017}, 0x406250de0bb194d1, 0x406250de0bb194d0},
        {"and again", {63.98, 93.622}, {-10.11, -46.269}, 0x4063c997c9cb948d, 0x4063c997c9cb948c},
        {"one spot", {2.5, -1}, {2.5, -1}, 0, 0},
        // No distance is -0, so no length is: the kernels' hardware minimum relies on it.
        {"one spot, written with negative zeros", {-0.0, -0.0}, {0.0, 0.0}, 0, 0},
        {"squares below the smallest double", {0, 0}, {1e-170, 0}, 0x1ca3529ba7d19eaf, 0},
        {"3-4-5 far below the smallest square", {0, 0}, {3e-170, 4e-170}, 0x1cc8274291c6065b, 0},
        {"one square lost below the normal range", {0, 0}, {-2.5e-160, 7e-161}, 0x1ecd331c2f9ec882, 0},
        {"a distance that is itself subnormal", {0, 0}, {3e-320, 4e-320}, 0x2788, 0},
        {"squares beyond the largest double", {0, 0}, {1e200, 1e200}, 0x697d8f9811335b57, 0},
        {"just past the square root of the largest double", {0, 0}, {1e154, 1e154}, 0x5ff0e0551a9edea1, 0},
        {"the largest double itself", {0, 0}, {1.7976931348623157e308, 0}, 0x7fefffffffffffff, 0},
        {"beyond the largest double", {0, 0}, {1.5e308, 1.5e308}, 0x7ff0000000000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_cities({c.from, c.to});
        build_distances();
        EXPECT_EQ(bits(distance[1][0]), c.bits);
        EXPECT_EQ(bits(distance[0][1]), c.bits);
        // The cases that catch a lost -ffp-contract=off (on ARM, where the compiler would
        // fuse) are ones where fusing either product into the sum changes the distance.
        // MinGW's fma rounds twice, so only a true one can confirm the figures.
#ifndef _WIN32
        if (c.fused_bits != 0) {
            double dx = c.to.x - c.from.x;
            double dy = c.to.y - c.from.y;
            double xx = dx * dx;
            double yy = dy * dy;
            EXPECT_EQ(bits(std::sqrt(std::fma(dx, dx, yy))), c.fused_bits);
            EXPECT_EQ(bits(std::sqrt(std::fma(dy, dy, xx))), c.fused_bits);
        }
#endif
    }
}

// Over ordinary coordinates every distance is plain sqrt(dx * dx + dy * dy), computed here
// apart from the program, each product and the sum rounded on its own.
TEST(search, distances_are_the_plain_rounded_root_over_ordinary_coordinates)
{
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> real(-1000, 1000);
    for (int round = 0; round < 50; ++round) {
        std::vector<point> points;
        for (int k = 0; k < 8; ++k)
            points.push_back({real(random), real(random)});
        set_cities(points);
        build_distances();
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j) {
                if (i == j)
                    continue;
                double dx = points[i].x - points[j].x;
                double dy = points[i].y - points[j].y;
                volatile double xx = dx * dx;
                volatile double yy = dy * dy;
                EXPECT_EQ(bits(distance[i][j]), bits(std::sqrt(xx + yy))) << i << " " << j;
            }
        }
    }
}

TEST(search, leaves_the_flags_as_they_were)
{
    run_search({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 3}});
    EXPECT_EQ(unvisited[0], 0);
    for (int k = 1; k < MAX_CITIES; ++k)
        EXPECT_EQ(unvisited[k], 1) << k;
    for (int k = 5; k < MAX_CITIES; ++k)
        EXPECT_EQ(best_tour[k], 0) << k;
}

}  // namespace
