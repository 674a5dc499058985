// SPDX-License-Identifier: MIT
// The kinds of hard city files.
#include "city_kinds.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "solver/distances.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double PI = 3.14159265358979323846;

std::vector<city_point> grid(int count, std::mt19937_64& random, int size)
{
    std::uniform_int_distribution<int> coordinate(0, size);
    std::vector<city_point> points;
    for (int k = 0; k < count; ++k)
        points.push_back({double(coordinate(random)), double(coordinate(random))});
    return points;
}

std::vector<city_point> uniform(int count, std::mt19937_64& random, double low, double high)
{
    std::uniform_real_distribution<double> coordinate(low, high);
    std::vector<city_point> points;
    for (int k = 0; k < count; ++k)
        points.push_back({coordinate(random), coordinate(random)});
    return points;
}

// Cities within a few units in the last place of (1, 1), each coordinate one of eight.
std::vector<city_point> near_one_point(int count, std::mt19937_64& random)
{
    std::uniform_int_distribution<int> units(0, 7);
    std::vector<city_point> points;
    for (int k = 0; k < count; ++k)
        points.push_back({1 + units(random) * 0x1p-52, 1 + units(random) * 0x1p-52});
    return points;
}

std::vector<city_point> with_infinities(int count, std::mt19937_64& random, bool both_signs)
{
    std::uniform_real_distribution<double> coordinate(-10, 10);
    std::uniform_int_distribution<int> kind(0, 5);
    std::vector<city_point> points;
    for (int k = 0; k < count; ++k) {
        double sign = both_signs && random() % 2 ? -1 : 1;
        switch (kind(random)) {
        case 0: points.push_back({sign * INF, coordinate(random)}); break;
        case 1: points.push_back({coordinate(random), -sign * INF}); break;
        default: points.push_back({coordinate(random), coordinate(random)});
        }
    }
    return points;
}

const std::vector<city_kind> KINDS = {
    {"random reals", [](int n, std::mt19937_64& r) { return uniform(n, r, -100, 100); }},
    {"integer grid 0..4", [](int n, std::mt19937_64& r) { return grid(n, r, 4); }},
    {"integer grid 0..2, ties everywhere", [](int n, std::mt19937_64& r) { return grid(n, r, 2); }},
    {"regular polygon, shuffled",
     [](int n, std::mt19937_64& r) {
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back({10 * std::cos(2 * PI * k / n), 10 * std::sin(2 * PI * k / n)});
         std::shuffle(points.begin(), points.end(), r);
         return points;
     }},
    {"coincident cities on three spots",
     [](int n, std::mt19937_64& r) {
         const city_point spots[] = {{0.5, 0.25}, {0.5, 0.25}, {-3.75, 1}};
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back(spots[r() % 3]);
         return points;
     }},
    {"all on one spot", [](int n, std::mt19937_64&) { return std::vector<city_point>(n, {2.5, -7}); }},
    {"collinear",
     [](int n, std::mt19937_64& r) {
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back({double(r() % 50), 3});
         return points;
     }},
    {"within a few units in the last place of one point", near_one_point},
    {"a cluster within 2e-15 of one point and one city far away",
     [](int n, std::mt19937_64& r) {
         std::vector<city_point> points = near_one_point(n, r);
         points[r() % n] = {1000, 1000};
         return points;
     }},
    {"clusters 100 apart, each within 1e-13",
     [](int n, std::mt19937_64& r) {
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k)
             points.push_back({100.0 * (r() % 3) + 1e-13 * (r() % 4), 100.0 * (r() % 3) + 1e-13 * (r() % 4)});
         return points;
     }},
    {"huge coordinates: lengths beyond any start value",
     [](int n, std::mt19937_64& r) {
         std::vector<city_point> points = uniform(n, r, -10, 10);
         for (auto& p : points)
             if (r() % 5 < 2)
                 p.x *= 1e160;
         return points;
     }},
    {"squares near the top of the double range", [](int n, std::mt19937_64& r) { return uniform(n, r, 0, 1.2e154); }},
    {"lengths near and beyond the largest double", [](int n, std::mt19937_64& r) { return uniform(n, r, -6e307, 6e307); }},
    {"squares below the smallest double", [](int n, std::mt19937_64& r) { return uniform(n, r, 0, 4e-170); }},
    {"subnormal coordinates", [](int n, std::mt19937_64& r) { return uniform(n, r, 0, 1e-310); }},
    // The length is set by the one or two farthest cities; nearly every other step is far
    // below the last unit of every sum it is added to.
    {"spread out: magnitudes from 1e-150 to 1e305, either sign",
     [](int n, std::mt19937_64& r) {
         std::uniform_real_distribution<double> exponent(-150, 305);
         auto coordinate = [&] { return (r() % 2 ? -1 : 1) * std::pow(10.0, exponent(r)); };
         std::vector<city_point> points;
         for (int k = 0; k < n; ++k) {
             double x = coordinate();
             points.push_back({x, coordinate()});
         }
         return points;
     }},
    {"infinite coordinates: infinite and not-a-number distances",
     [](int n, std::mt19937_64& r) { return with_infinities(n, r, false); }},
    {"infinities of both signs", [](int n, std::mt19937_64& r) { return with_infinities(n, r, true); }},
};

}  // namespace

const std::vector<city_kind>& city_kinds()
{
    return KINDS;
}

const city_kind& city_kind_named(const char* name)
{
    for (const auto& kind : KINDS)
        if (std::string(kind.name) == name)
            return kind;
    std::abort();  // a test that names a kind this file does not have
}

void set_cities(const std::vector<city_point>& points)
{
    std::memset(cities, 0, sizeof cities);
    std::memset(distance, 0, sizeof distance);
    std::memset(best_tour, 0, sizeof best_tour);
    std::memset(tour, 0, sizeof tour);
    city_count = int32_t(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        cities[k] = points[k];
    build_distances();
}
