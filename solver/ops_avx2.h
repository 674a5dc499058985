// SPDX-License-Identifier: MIT
// The vector operations of the AVX2 passes: four lanes a register. Only for files built
// for those instructions, which the search calls only where the processor has them.
// Internal to the file that includes it, as the passes are (passes.h).
#pragma once

#include <immintrin.h>

namespace {

struct avx2_ops {
    static constexpr int LANES = 4;
    using vector = __m256d;
    using mask = __m256d;  // all ones in a lane where it holds, as the comparisons give it

    static vector broadcast(double value) { return _mm256_set1_pd(value); }
    static vector load(const double* lanes) { return _mm256_loadu_pd(lanes); }
    static void store(double* lanes, vector value) { _mm256_storeu_pd(lanes, value); }
    static vector add(vector a, vector b) { return _mm256_add_pd(a, b); }
    static vector sub(vector a, vector b) { return _mm256_sub_pd(a, b); }
    static vector mul(vector a, vector b) { return _mm256_mul_pd(a, b); }
    // The hardware takes the second operand where the two are equal or either is not a
    // number; no value that reaches these is either, or -0.
    static vector min(vector a, vector b) { return _mm256_min_pd(a, b); }
    static vector max(vector a, vector b) { return _mm256_max_pd(a, b); }

    static mask less(vector a, vector b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static mask less_equal(vector a, vector b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static mask not_equal(vector a, vector b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_OQ); }
    static vector select(mask where, vector a, vector b) { return _mm256_blendv_pd(b, a, where); }
    static mask select_mask(mask where, mask a, mask b) { return _mm256_blendv_pd(b, a, where); }
    static mask either(mask a, mask b) { return _mm256_or_pd(a, b); }
    static mask but_not(mask a, mask b) { return _mm256_andnot_pd(b, a); }
    static bool any(mask m) { return _mm256_movemask_pd(m) != 0; }
    static bool lane_set(mask m, int lane) { return (_mm256_movemask_pd(m) >> lane) & 1; }
    static double lane(vector v, int lane)
    {
        double lanes[4];
        store(lanes, v);
        return lanes[lane];
    }

    // Lanes moved as the groups' low cities need them (passes.h).
    static vector halves_low(vector a, vector b) { return _mm256_permute2f128_pd(a, b, 0x20); }    // a0 a1 b0 b1
    static vector halves_high(vector a, vector b) { return _mm256_permute2f128_pd(a, b, 0x31); }   // a2 a3 b2 b3
    static vector interleave_low(vector a, vector b) { return _mm256_unpacklo_pd(a, b); }          // a0 b0 a2 b2
    static vector interleave_high(vector a, vector b) { return _mm256_unpackhi_pd(a, b); }         // a1 b1 a3 b3
    static vector load_half(const double* lanes) { return _mm256_castpd128_pd256(_mm_loadu_pd(lanes)); }
    static void store_half(double* lanes, vector value) { _mm_storeu_pd(lanes, _mm256_castpd256_pd128(value)); }

    // For doubles that are not negative, one unit in the last place up or down is one up or
    // down in the bit pattern.
    static vector step_up(vector v)
    {
        return _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(v), _mm256_set1_epi64x(1)));
    }
    static vector step_down(vector v)
    {
        return _mm256_castsi256_pd(_mm256_sub_epi64(_mm256_castpd_si256(v), _mm256_set1_epi64x(1)));
    }
};

}  // namespace
