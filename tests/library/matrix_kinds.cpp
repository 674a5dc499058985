// SPDX-License-Identifier: MIT
// The kinds of hard step matrices.
#include "matrix_kinds.h"

#include <cmath>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Every step drawn on its own; the diagonal is a number the library must not read.
template <class draw>
std::vector<double> each_step(int n, std::mt19937_64& random, draw step)
{
    std::vector<double> matrix(std::size_t(n) * std::size_t(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            matrix[std::size_t(i) * std::size_t(n) + std::size_t(j)] =
                i == j ? std::numeric_limits<double>::quiet_NaN() : step(random, i, j);
    return matrix;
}

double uniform(std::mt19937_64& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

int integer(std::mt19937_64& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

const std::vector<matrix_kind> KINDS = {
    {"asymmetric reals",
     [](int n, std::mt19937_64& r) { return each_step(n, r, [](auto& r, int, int) { return uniform(r, 0, 100); }); }},
    {"small integers, ties everywhere",
     [](int n, std::mt19937_64& r) { return each_step(n, r, [](auto& r, int, int) { return double(integer(r, 0, 3)); }); }},
    {"symmetric small integers",
     [](int n, std::mt19937_64& r) {
         std::vector<double> m = each_step(n, r, [](auto& r, int, int) { return double(integer(r, 1, 4)); });
         for (int i = 0; i < n; ++i)
             for (int j = 0; j < i; ++j)
                 m[std::size_t(j) * n + i] = m[std::size_t(i) * n + j];
         return m;
     }},
    {"all steps alike", [](int n, std::mt19937_64& r) { return each_step(n, r, [](auto&, int, int) { return 1.0; }); }},
    {"zeros of both signs",
     [](int n, std::mt19937_64& r) {
         return each_step(n, r, [](auto& r, int, int) { return integer(r, 0, 2) == 0 ? -0.0 : integer(r, 0, 1) * 0.5; });
     }},
    // Ones and steps far below their last unit: a sum of them rounds back to where it was,
    // or just past it, by the order they come in.
    {"sums below one unit in the last place",
     [](int n, std::mt19937_64& r) {
         return each_step(n, r, [](auto& r, int, int) {
             return integer(r, 0, 3) == 0 ? 1.0 : integer(r, 1, 3) * 0x1p-54;
         });
     }},
    // Steps of half the gap above a sum and one unit either side of that: ties to even
    // decide the sums.
    {"halves of the last unit",
     [](int n, std::mt19937_64& r) {
         return each_step(n, r, [](auto& r, int, int) {
             const double steps[] = {1.0, 0x1p-53, std::nextafter(0x1p-53, 1.0), std::nextafter(0x1p-53, 0.0), 0x1p-52,
                                     3.0};
             return steps[integer(r, 0, 5)];
         });
     }},
    {"powers of two over the whole range",
     [](int n, std::mt19937_64& r) {
         return each_step(n, r, [](auto& r, int, int) { return std::ldexp(1.0, integer(r, -1074, 1023)); });
     }},
    {"subnormal steps",
     [](int n, std::mt19937_64& r) { return each_step(n, r, [](auto& r, int, int) { return uniform(r, 0, 1e-310); }); }},
    {"infinite steps among reals",
     [](int n, std::mt19937_64& r) {
         return each_step(n, r, [](auto& r, int, int) { return integer(r, 0, 3) == 0 ? INF : uniform(r, 0, 10); });
     }},
    // One city that every step into is infinite: every walk through it is infinite,
    // but where it is a walk's start.
    {"a city out of reach",
     [](int n, std::mt19937_64& r) {
         int far = integer(r, 0, n - 1);
         return each_step(n, r, [far](auto& r, int, int j) { return j == far ? INF : uniform(r, 0, 10); });
     }},
    {"sums that overflow",
     [](int n, std::mt19937_64& r) { return each_step(n, r, [](auto& r, int, int) { return uniform(r, 1e307, 1.7e308); }); }},
    {"the largest double and its neighbours",
     [](int n, std::mt19937_64& r) {
         return each_step(n, r, [](auto& r, int, int) {
             const double largest = std::numeric_limits<double>::max();
             const double steps[] = {largest, std::nextafter(largest, 0.0), 0.0, std::ldexp(1.0, 970)};
             return steps[integer(r, 0, 3)];
         });
     }},
};

}  // namespace

const std::vector<matrix_kind>& matrix_kinds()
{
    return KINDS;
}
