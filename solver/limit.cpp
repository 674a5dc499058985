// SPDX-License-Identifier: MIT
// The limit of a prefix sum before one step, from the limit after it.
#include "solver/limit.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double LARGEST = std::numeric_limits<double>::max();

uint64_t bits_of(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double double_of(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// For doubles that are not negative, the bit patterns count up as the values do.
double next_up(double value)
{
    return double_of(bits_of(value) + 1);
}

double next_down(double value)
{
    return double_of(bits_of(value) - 1);
}

}  // namespace

double limit_before_step(double limit, double step)
{
    if (limit == INF)
        return INF;
    // Every prefix sum is at least 0, and 0 + step is step itself.
    if (!(step <= limit))
        return -INF;
    if (step == 0)
        return limit;
    // A sum rounds to at most limit while it stays below the middle between limit and the
    // next double (or reaches it, where the last bit of limit is even), so the answer is
    // the largest double up to limit - step + half that gap. Worked out in doubles, that is
    // two roundings away from it: at most two doubles too large or one too small. From
    // there the machine's own addition says where the sums stop being within: 0 always is
    // (step <= limit), and one past limit never is.
    auto within = [&](double sum) { return sum + step <= limit; };
    double half_gap = limit == LARGEST ? 0x1p970 : (next_up(limit) - limit) * 0.5;
    double sum = (limit - step) + half_gap;
    while (!within(sum))
        sum = next_down(sum);
    while (within(next_up(sum)))
        sum = next_up(sum);
    return sum;
}
