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

// Half the gap from a length to the next double above it, and the double below or above
// that: steps a sum of the length's size takes or leaves by a hair, and the tie between.
double half_gap_or_beside(double length, std::mt19937_64& random)
{
    double half_gap = (std::nextafter(length, INF) - length) / 2;
    switch (random() % 3) {
    case 0: return std::nextafter(half_gap, 0.0);
    case 1: return half_gap;
    default: return std::nextafter(half_gap, INF);
    }
}

// One city far away sets the length, twice its distance and some: between 2.2 and 3.4
// times a power of two from 2^-10 to 2^30, so every sum of the length's size lies in the
// binade of twice the far city's x. The others stand on the spots of a grid of three by
// three beside the start, one step of the grid apart: half the gap between the doubles of
// that binade, or a unit in the last place less or more. Every step among them is one to
// three such half gaps: sums near the length take it or leave it by a hair, and the tie
// between goes to the even last bit.
std::vector<city_point> half_gap_steps(int count, std::mt19937_64& random)
{
    double far = std::ldexp(1 + double(random() % 512) / 1024, int(random() % 41) - 10);
    double step = half_gap_or_beside(2 * far, random);
    std::vector<city_point> points = {{far, far / 2}};
    for (int k = 1; k < count; ++k)
        points.push_back({double(random() % 3) * step, double(random() % 3) * step});
    std::shuffle(points.begin(), points.end(), random);
    return points;
}

// Tours that sum to the largest double: cities at 0 and at half the largest double, up to
// three quarters of its unit in the last place (2^970) apart across the line between, so
// that every tour that crosses twice sums to the largest double exactly and the limits of
// its states stand at the largest double itself, whose gap above is no double. In one file
// of three the far ones stand a few units below half instead: steps next to half the
// largest double, and tours a few units short of it.
std::vector<city_point> at_the_largest_double(int count, std::mt19937_64& random)
{
    const double half = std::numeric_limits<double>::max() / 2;
    bool below = random() % 3 == 0;
    std::vector<city_point> points;
    for (int k = 0; k < count; ++k) {
        double units = double(random() % 4);
        if (k % 3 == 0)
            points.push_back({0, units * 0x1p968});
        else if (below)
            points.push_back({half - units * 0x1p970, 0});
        else
            points.push_back({half, units * 0x1p968});
    }
    std::shuffle(points.begin(), points.end(), random);
    return points;
}

// Lengths on either side of the smallest normal double (2^-1022, where the gap between
// doubles stops being the smallest subnormal): cities half that from the start and a few
// smallest subnormals off, or beside it by a few of them.
std::vector<city_point> across_the_subnormal_edge(int count, std::mt19937_64& random)
{
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double edge = std::numeric_limits<double>::min();
    std::vector<city_point> points;
    for (int k = 0; k < count; ++k) {
        double off = double(int(random() % 9) - 4) * smallest;
        double beside = double(random() % 4) * smallest;
        points.push_back(k % 2 ? city_point{edge / 2 + off, beside} : city_point{beside, off > 0 ? off : -off});
    }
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
    {"steps of half the gap above the length, and a unit in the last place either side", half_gap_steps},
    {"lengths at the largest double: steps next to its half", at_the_largest_double},
    {"lengths across the edge of the subnormals", across_the_subnormal_edge},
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
