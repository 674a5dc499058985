// The block kernel in plain C++, for any processor: four lanes the compiler may vectorise.
#include "block_kernel.h"

namespace landed {

namespace {

// Supplies the operations that the block kernel's templates call, each as a plain loop over four
// doubles, so block_minimum_portable follows the same steps as a kernel built on vector
// instructions.
struct portable_ops {
    struct vector {
        double lane[4];
    };
    // tails sends order q to low[q % 2], so six orders leave three to each minimum.
    static constexpr int MINIMA = 2;

    static vector broadcast(double value) { return {{value, value, value, value}}; }
    static vector load(const double* lanes) { return {{lanes[0], lanes[1], lanes[2], lanes[3]}}; }
    static vector add(const vector& a, const vector& b)
    {
        vector sum;
        for (int j = 0; j < 4; ++j)
            sum.lane[j] = a.lane[j] + b.lane[j];
        return sum;
    }
    static vector add_on_multiplier(const vector& a, const vector& b) { return add(a, b); }
    static vector min(const vector& a, const vector& b)
    {
        vector low;
        // A NaN in b fails the comparison and keeps a; the running minimum, passed as a and begun
        // at infinity, therefore never turns NaN.
        for (int j = 0; j < 4; ++j)
            low.lane[j] = b.lane[j] < a.lane[j] ? b.lane[j] : a.lane[j];
        return low;
    }
    static double lowest_lane(const vector& v)
    {
        double low = v.lane[0];
        for (int j = 1; j < 4; ++j)
            low = v.lane[j] < low ? v.lane[j] : low;
        return low;
    }
};

}  // namespace

double block_minimum_portable(double sum, int32_t last, uint32_t remaining)
{
    return any_block_minimum<portable_ops>(sum, last, remaining);
}

}  // namespace landed
