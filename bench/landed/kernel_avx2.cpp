// The block kernel on AVX2 with FMA, built for those instructions alone and called only
// where the processor has them. Nothing from the standard library is used here, so no
// shared inline function is ever compiled with these instructions.
#include <immintrin.h>

#include "block_kernel.h"

namespace landed {

namespace {

struct avx2_ops {
    using vector = __m256d;
    // Three running minima, so that no chain of minimum operations holds the additions up.
    static constexpr int MINIMA = 3;

    static vector broadcast(double value) { return _mm256_set1_pd(value); }
    static vector load(const double* lanes) { return _mm256_loadu_pd(lanes); }
    static vector add(vector a, vector b) { return _mm256_add_pd(a, b); }
    // a * 1.0 + b rounds once, exactly as a + b does, and runs on the multiply-add units,
    // which would otherwise stand idle.
    static vector add_on_multiplier(vector a, vector b) { return _mm256_fmadd_pd(a, _mm256_set1_pd(1.0), b); }
    static vector min(vector a, vector b) { return _mm256_min_pd(a, b); }
    static double lowest_lane(vector v)
    {
        __m128d low = _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
        low = _mm_min_sd(low, _mm_unpackhi_pd(low, low));
        return _mm_cvtsd_f64(low);
    }
};

}  // namespace

double block_minimum_avx2(double sum, int32_t last, uint32_t remaining)
{
    return any_block_minimum<avx2_ops>(sum, last, remaining);
}

}  // namespace landed
