// SPDX-License-Identifier: MIT
// The block kernel for any processor, in the compiler's own vector types: four lanes as two
// halves of two, which are SSE2 registers on any x86-64 and NEON registers on 64-bit ARM.
#include "exhaustive/block_kernel.h"

namespace {

struct portable_ops {
    typedef double half __attribute__((vector_size(16)));
    struct vector {
        half low, high;
    };
    static constexpr int MINIMA = 3;

    static vector broadcast(double value) { return {half{value, value}, half{value, value}}; }
    static vector load(const double* lanes)
    {
        vector v;
        __builtin_memcpy(&v, lanes, sizeof v);
        return v;
    }
    static vector add(const vector& a, const vector& b) { return {a.low + b.low, a.high + b.high}; }
    vector add_on_multiplier(const vector& a, const vector& b) const { return add(a, b); }
    // The hardware minimum takes b where b < a and a otherwise. That is the minimum for
    // every length the kernel sees: a table with a distance that is not a number never
    // reaches a kernel, and a length is never -0, so no two lengths compare equal with
    // different bits.
    static vector min(const vector& a, const vector& b)
    {
        return {b.low < a.low ? b.low : a.low, b.high < a.high ? b.high : a.high};
    }
    void batch(const tail_set* steps, const double* first_row, const double* three, const double* step,
               const uint16_t* after_three, const uint8_t* to_end, vector* low) const
    {
        ::batch(*this, steps, first_row, three, step, after_three, to_end, low);
    }

    static double lowest_lane(const vector& v)
    {
        double low = v.low[0];
        for (double lane : {v.low[1], v.high[0], v.high[1]})
            low = lane < low ? lane : low;
        return low;
    }
};

}  // namespace

double block_minimum_portable(double sum, int32_t last, uint32_t remaining)
{
    return any_block_minimum<portable_ops>(sum, last, remaining);
}
