// SPDX-License-Identifier: MIT
// The vector operations of the portable passes on x86-64: SSE2, two lanes a register.
// Internal to the file that includes it, as the passes are (passes.h).
#pragma once

#include <emmintrin.h>

namespace {

struct sse2_ops {
    static constexpr int LANES = 2;
    using vector = __m128d;
    using mask = __m128d;  // all ones in a lane where it holds, as the comparisons give it

    static vector broadcast(double value) { return _mm_set1_pd(value); }
    static vector load(const double* lanes) { return _mm_loadu_pd(lanes); }
    static void store(double* lanes, vector value) { _mm_storeu_pd(lanes, value); }
    static vector add(vector a, vector b) { return _mm_add_pd(a, b); }
    static vector sub(vector a, vector b) { return _mm_sub_pd(a, b); }
    static vector mul(vector a, vector b) { return _mm_mul_pd(a, b); }
    // The hardware takes the second operand where the two are equal or either is not a
    // number; no value that reaches these is either, or -0.
    static vector min(vector a, vector b) { return _mm_min_pd(a, b); }
    static vector max(vector a, vector b) { return _mm_max_pd(a, b); }

    static mask less(vector a, vector b) { return _mm_cmplt_pd(a, b); }
    static mask less_equal(vector a, vector b) { return _mm_cmple_pd(a, b); }
    static mask not_equal(vector a, vector b) { return _mm_cmpneq_pd(a, b); }
    static vector select(mask where, vector a, vector b)
    {
        return _mm_or_pd(_mm_and_pd(where, a), _mm_andnot_pd(where, b));
    }
    static mask select_mask(mask where, mask a, mask b) { return select(where, a, b); }
    static mask either(mask a, mask b) { return _mm_or_pd(a, b); }
    static mask but_not(mask a, mask b) { return _mm_andnot_pd(b, a); }
    static bool any(mask m) { return _mm_movemask_pd(m) != 0; }
    static bool lane_set(mask m, int lane) { return (_mm_movemask_pd(m) >> lane) & 1; }
    static double lane(vector v, int lane)
    {
        double lanes[2];
        store(lanes, v);
        return lanes[lane];
    }

    // The two lanes of a and b mixed, for the pairs (passes.h).
    static vector halves_low(vector a, vector b) { return _mm_unpacklo_pd(a, b); }   // a0 b0
    static vector halves_high(vector a, vector b) { return _mm_unpackhi_pd(a, b); }  // a1 b1

    // For doubles that are not negative, one unit in the last place up or down is one up or
    // down in the bit pattern.
    static vector step_up(vector v) { return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(v), _mm_set1_epi64x(1))); }
    static vector step_down(vector v) { return _mm_castsi128_pd(_mm_sub_epi64(_mm_castpd_si128(v), _mm_set1_epi64x(1))); }
};

}  // namespace
