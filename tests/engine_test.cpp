// The search engine against the plain search, bit for bit, with each kernel this machine
// can run: ties everywhere, last-bit differences between the two directions of a route,
// lengths too long to accept, and distances that are infinite or not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../solver/engine.h"
#include "../solver/search.h"
#include "../solver/tables.h"
#include "reference_search.h"

namespace {

// Two results count as equal only when the lengths have the same bits and the tours match entry by
// entry. Comparing the lengths as doubles would call two identical not-a-number results different,
// and 0.0 and -0.0 the same.
struct outcome {
    uint64_t length_bits;
    std::vector<int32_t> best;  // all MAX_CITIES entries
    bool operator==(const outcome& other) const { return length_bits == other.length_bits && best == other.best; }
};

// Puts the shared tables into the same state before each search, so that nothing from an earlier
// run shows in the result. The distances depend on cities and city_count, which must therefore be
// set first.
template <class search>
outcome run(const std::vector<city_point>& points, search run_search)
{
    std::memset(cities, 0, sizeof cities);
    // outcome compares all MAX_CITIES entries, so what a larger instance left behind the last city
    // would look like a mismatch.
    std::memset(best_tour, 0, sizeof best_tour);
    std::memset(tour, 0, sizeof tour);
    city_count = int32_t(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        cities[k] = points[k];
    build_distances();
    start_search();
    run_search();
    outcome result;
    std::memcpy(&result.length_bits, &best_length, sizeof best_length);
    result.best.assign(best_tour, best_tour + MAX_CITIES);
    return result;
}

std::string describe(const outcome& o)
{
    // Both forms are printed because std::to_string gives six decimals: two lengths that differ in
    // the last bit read alike, and only the integers tell them apart.
    double length;
    std::memcpy(&length, &o.length_bits, sizeof length);
    std::string text = std::to_string(length) + " (" + std::to_string(o.length_bits) + "):";
    for (int32_t c : o.best)
        text += " " + std::to_string(c);
    return text;
}

using instance_maker = std::function<std::vector<city_point>(int n, std::mt19937_64&)>;

// Both ends of the range count, so size 2 gives 3 * 3 = 9 places: 10 or 11 cities must then share
// some, and equal lengths are common.
std::vector<city_point> grid(int n, std::mt19937_64& random, int size)
{
    std::uniform_int_distribution<int> coordinate(0, size);
    std::vector<city_point> points;
    for (int k = 0; k < n; ++k)
        points.push_back({double(coordinate(random)), double(coordinate(random))});
    return points;
}

// The order matters: the last test takes its cities from FAMILIES[2], the random reals.
const struct {
    const char* name;
    instance_maker make;
} FAMILIES[] = {
    {"integer grid 0..4", [](int n, std::mt19937_64& r) { return grid(n, r, 4); }},
    {"integer grid 0..2", [](int n, std::mt19937_64& r) { return grid(n, r, 2); }},
    {"random reals",
     [](int n, std::mt19937_64& r) {
         std::uniform_real_distribution<double> coordinate(-100, 100);
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back({coordinate(r), coordinate(r)});
         return points;
     }},
    {"regular polygon, shuffled",
     [](int n, std::mt19937_64& r) {
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k) {
             double angle = 2 * 3.14159265358979323846 * k / n;
             points.push_back({10 * std::cos(angle), 10 * std::sin(angle)});
         }
         // Without the shuffle, the cities in ascending order would already go round the polygon,
         // and the first tour would be a shortest one.
         std::shuffle(points.begin(), points.end(), r);
         return points;
     }},
    {"coincident cities",
     [](int n, std::mt19937_64& r) {
         std::uniform_int_distribution<int> spot(0, 2);
         // The first two spots are the same point, so about two thirds of the cities fall together
         // and the distances take only two values, zero and one other.
         const city_point spots[] = {{0.5, 0.25}, {0.5, 0.25}, {-3.75, 1}};
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back(spots[spot(r)]);
         return points;
     }},
    {"huge coordinates: lengths beyond any start value",
     [](int n, std::mt19937_64& r) {
         std::uniform_real_distribution<double> coordinate(-10, 10);
         std::bernoulli_distribution far(0.4);
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k) {
             // The square of 1e160 would be 1e320, past the largest double of about 1.8e308. Only
             // x is scaled, and for about four cities in ten.
             double scale = far(r) ? 1e160 : 1;
             points.push_back({scale * coordinate(r), coordinate(r)});
         }
         return points;
     }},
    {"squares near the top of the double range: some distances overflow",
     [](int n, std::mt19937_64& r) {
         // One squared difference is at most 1.44e308 and still fits in a double, but the sum of
         // two can reach 2.88e308 and overflow, so finite and infinite distances mix.
         std::uniform_real_distribution<double> coordinate(0, 1.2e154);
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back({coordinate(r), coordinate(r)});
         return points;
     }},
    {"infinite coordinates: infinite and not-a-number distances",
     [](int n, std::mt19937_64& r) {
         std::uniform_real_distribution<double> coordinate(-10, 10);
         std::uniform_int_distribution<int> kind(0, 5);
         const double inf = INFINITY;
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k) {
             // Two cities that share an infinite coordinate differ there by inf - inf, which is
             // not a number; against a finite one the difference is infinite. Four kinds in six
             // stay finite.
             switch (kind(r)) {
             case 0:
                 points.push_back({inf, coordinate(r)});
                 break;
             case 1:
                 points.push_back({coordinate(r), -inf});
                 break;
             default:
                 points.push_back({coordinate(r), coordinate(r)});
             }
         }
         return points;
     }},
};

void compare_with_reference(kernel_kind kind)
{
    // One generator with a fixed seed serves every family, so adding a family or changing a count
    // of rounds changes the instances drawn after it.
    std::mt19937_64 random(0x5eed);
    for (const auto& family : FAMILIES) {
        for (int n = 2; n <= 11; ++n) {
            // The plain search tries (n - 1)! tours: 40,320 for 9 cities but 3,628,800 for 11,
            // hence fewer rounds for the larger sizes.
            for (int round = 0; round < (n <= 9 ? 4 : 2); ++round) {
                std::vector<city_point> points = family.make(n, random);
                SCOPED_TRACE(std::string(family.name) + ", " + std::to_string(n) + " cities, round " +
                             std::to_string(round));
                outcome expected = run(points, [] { reference_search_tours(1); });
                outcome got = run(points, [kind] { search_tours_with(1, kind); });
                EXPECT_TRUE(got == expected) << "engine: " << describe(got) << "\nplain:  " << describe(expected);
            }
        }
    }
}

TEST(engine, portable_kernel_matches_the_plain_search)
{
    compare_with_reference(kernel_kind::portable);
}

TEST(engine, avx2_kernel_matches_the_plain_search)
{
    if (!kernel_available(kernel_kind::avx2))
        GTEST_SKIP() << "this processor has no AVX2";
    compare_with_reference(kernel_kind::avx2);
}

// The shortest of the tours from (sum, last) through every order of remaining, one at a time.
double exact_minimum(double sum, int32_t last, uint32_t remaining)
{
    if (remaining == 0)
        return sum + distance[last][0];
    double low = INFINITY;
    for (int32_t c = 1; c < city_count; ++c) {
        if (remaining & (1u << c)) {
            // The sum is carried down rather than added to a finished tail, so each length is
            // rounded step by step from the left, as in a whole tour. Adding up the tail first
            // could change the last bit.
            double length = exact_minimum(sum + distance[last][c], c, remaining & ~(1u << c));
            low = length < low ? length : low;
        }
    }
    return low;
}

// The kernel's minimum gates the exact re-run of a block, so it must be exact to the bit:
// one that came out a bit too long would let a last-bit improvement slip by.
TEST(engine, block_minimum_is_exact_to_the_bit)
{
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int round = 0; round < 400; ++round) {
        // From 5 to 14 cities, so at least four are free besides city 0, the smallest block tried.
        int n = 5 + round % 10;
        std::vector<city_point> points;
        for (int k = 0; k < n; ++k)
            points.push_back({coordinate(random), coordinate(random)});
        // The empty search is there for the set-up alone: it leaves city_count and the distances
        // filled for these points, which prepare_kernels needs.
        run(points, [] {});
        prepare_kernels();
        // A random prefix: its last city and the free cities behind it.
        std::vector<int32_t> order;
        for (int32_t c = 1; c < n; ++c)
            order.push_back(c);
        std::shuffle(order.begin(), order.end(), random);
        int block = 4 + int(random() % 5);
        // With 5 cities the block is always 4. With 12 cities and a draw of 7, 11 - 7 = 4 cities
        // go into the prefix.
        if (block > n - 1)
            block = n - 1;
        int placed = n - 1 - block;
        // When the block takes every free city the loop does not run, and the block starts at city
        // 0 with a sum of 0.0.
        double sum = 0.0;
        int32_t last = 0;
        for (int k = 0; k < placed; ++k) {
            sum += distance[last][order[k]];
            last = order[k];
        }
        uint32_t remaining = 0;
        for (int k = placed; k < n - 1; ++k)
            remaining |= 1u << order[k];
        double expected = exact_minimum(sum, last, remaining);
        SCOPED_TRACE("round " + std::to_string(round) + ", block of " + std::to_string(block));
        for (kernel_kind kind : {kernel_kind::portable, kernel_kind::avx2}) {
            if (!kernel_available(kind))
                continue;
            double got = kernel_for(kind)(sum, last, remaining);
            // The bytes are compared, not the values. The printed numbers are rounded to six
            // digits and may look equal in a failure.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " != " << expected;
        }
    }
}

TEST(engine, leaves_flags_as_they_were_and_the_last_tour_tried)
{
    std::mt19937_64 random(7);
    std::vector<city_point> points = FAMILIES[2].make(10, random);
    run(points, [] { search_tours(1); });
    EXPECT_EQ(unvisited[0], 0);
    for (int k = 1; k < MAX_CITIES; ++k)
        EXPECT_EQ(unvisited[k], 1) << k;
    // In lexicographic order the last tour has the free cities descending. Entries past the tenth
    // are zero here and in tour, which run cleared, so the whole array can be compared.
    const int32_t last[MAX_CITIES] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(tour, last, sizeof last), 0);
}

}  // namespace
