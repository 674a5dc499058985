// SPDX-License-Identifier: MIT
// The limit of a prefix sum before one step, from the limit after it.
//
// below(T, d) = limit_before_step(T, d): the largest double t >= 0 with t + d <= T, the
// addition rounded to nearest as the search rounds it; -inf where not even t = 0 is.
// T is a limit as the search has them (-inf, +inf or a double >= 0); d a step (a double
// >= 0, or +inf).
//
// Method. Rounding is monotone, so t + d grows with t, and the sums within (t + d <= T)
// run from 0 up to the answer without a gap. The machine's own addition says of any t on
// which side it lies; the rest only finds the place quickly.
//
//  1. T + d <= T. Then the answer is T: T itself is within, and no larger t is, since
//     t + d >= t > T. This takes T = inf, T = -inf with a finite d, d = 0, and every step
//     below half the gap from T to the next double: one addition and one comparison,
//     which answer nearly every step of the costliest city files (a cluster far below the
//     last unit of the length, coordinates spread over the whole range).
//  2. Not d <= T: not even 0 + d = d is within; -inf (this takes T = -inf with d = inf).
//  3. Otherwise 0 < d <= T, both finite. A sum rounds to at most T while it lies below
//     the midpoint T + h between T and the next double up (h half that gap), or on it where
//     T's last bit is even. So the answer is the largest double near T - d + h. Worked out
//     in doubles, guess = (T - d) + h is two roundings away from it: at most two doubles too
//     large or one too small. From the guess, single steps of one unit in the last place:
//     down while the sum is not within (0 is, so this stops), up while the next one is (the
//     double after T is not, so this stops).
//
// Special cases of h. Above the largest double the next value is 2^1024 (infinity): h is
// 2^970. For T below 2^-1021 the gap is 2^-1074 and h = 2^-1075 rounds to 0; additions
// there are exact, and the steps settle the guess T - d.
//
// Why exact: the result is a t that is within and whose next double is not, both decided
// by the machine's own addition; the guess only bounds the number of steps. Subnormals,
// the largest doubles and infinity take no other path.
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
    if (limit + step <= limit)
        return limit;
    if (!(step <= limit))
        return -INF;
    auto within = [&](double sum) { return sum + step <= limit; };
    double half_gap = limit == LARGEST ? 0x1p970 : (next_up(limit) - limit) * 0.5;
    double sum = (limit - step) + half_gap;
    while (!within(sum))
        sum = next_down(sum);
    while (within(next_up(sum)))
        sum = next_up(sum);
    return sum;
}
