// SPDX-License-Identifier: MIT
// The block kernel on AVX2 with FMA, built for those instructions alone and called only
// where the processor has them. Nothing from the standard library is used here, so no
// shared inline function is ever compiled with these instructions.
#include <immintrin.h>

#include <cstddef>

#include "exhaustive/block_kernel.h"

namespace {

struct avx2_ops {
    using vector = __m256d;
    // Three running minima, so that no chain of minimum operations holds the additions up.
    static constexpr int MINIMA = 3;

    // 1.0, hidden from the optimiser: a compiler that sees the constant turns a * 1.0 + b
    // back into an addition (clang does), and the multiply-add units stand idle again.
    vector one;

    avx2_ops() : one(_mm256_set1_pd(1.0)) { __asm__("" : "+x"(one)); }

    static vector broadcast(double value) { return _mm256_set1_pd(value); }
    static vector load(const double* lanes) { return _mm256_loadu_pd(lanes); }
    static vector add(vector a, vector b) { return _mm256_add_pd(a, b); }
    // a * 1.0 + b rounds once, exactly as a + b does, and runs on the multiply-add units,
    // which would otherwise stand idle.
    vector add_on_multiplier(vector a, vector b) const { return _mm256_fmadd_pd(a, one, b); }
    static vector min(vector a, vector b) { return _mm256_min_pd(a, b); }
    static double lowest_lane(vector v)
    {
        __m128d low = _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
        low = _mm_min_sd(low, _mm_unpackhi_pd(low, low));
        return _mm_cvtsd_f64(low);
    }

    // The batch of the block kernel, scheduled by hand: the compiler's own schedule of it
    // spends its registers on rows and its load ports on loading them again and again, and
    // runs at three quarters of this speed. The arithmetic is batch()'s, three orders at a
    // time: first, second and length sums of the three chains in registers, each row of
    // the table loaded once and used by all three, but for the closing rows, which are read
    // where they stand. The third and fourth steps of a tail are additions, the last two
    // steps multiply-adds by 1.0, so both kinds of unit have work.
    void batch(const tail_set* steps, const double* first_row, const double* three, const double* step,
               const uint16_t* after_three, const uint8_t* to_end, vector* low) const
    {
        static_assert(offsetof(tail_set, second) == 0 && offsetof(tail_set, third) == 96 &&
                          offsetof(tail_set, fourth) == 288 && offsetof(tail_set, closing) == 480,
                      "the rows where the assembly reads them");
#define SECOND_ROW(k)                                         \
    "vmovupd " #k "*32(%[steps]), %%ymm0\n\t"                 \
    "vaddpd %%ymm0, %t[first_a], %%ymm4\n\t"                  \
    "vaddpd %%ymm0, %t[first_b], %%ymm5\n\t"                  \
    "vaddpd %%ymm0, %t[first_c], %%ymm6\n\t"
#define TAIL_ROWS(row)                                        \
    "vmovupd 96+" #row "*32(%[steps]), %%ymm0\n\t"            \
    "vaddpd %%ymm0, %%ymm4, %%ymm7\n\t"                       \
    "vaddpd %%ymm0, %%ymm5, %%ymm8\n\t"                       \
    "vaddpd %%ymm0, %%ymm6, %%ymm9\n\t"                       \
    "vmovupd 288+" #row "*32(%[steps]), %%ymm0\n\t"           \
    "vfmadd213pd %%ymm0, %[one], %%ymm7\n\t"                  \
    "vfmadd213pd %%ymm0, %[one], %%ymm8\n\t"                  \
    "vfmadd213pd %%ymm0, %[one], %%ymm9\n\t"                  \
    "vfmadd213pd 480+" #row "*32(%[steps]), %[one], %%ymm7\n\t" \
    "vfmadd213pd 480+" #row "*32(%[steps]), %[one], %%ymm8\n\t" \
    "vfmadd213pd 480+" #row "*32(%[steps]), %[one], %%ymm9\n\t" \
    "vminpd %%ymm7, %[low_a], %[low_a]\n\t"                   \
    "vminpd %%ymm8, %[low_b], %[low_b]\n\t"                   \
    "vminpd %%ymm9, %[low_c], %[low_c]\n\t"
        for (int q = 0; q < 6; q += 3) {
            // The sums of the three orders are made while the group before runs; the
            // registers that bring them in then hold the sums after the first step.
            double first_a = three[after_three[q]] + step[to_end[q]];
            double first_b = three[after_three[q + 1]] + step[to_end[q + 1]];
            double first_c = three[after_three[q + 2]] + step[to_end[q + 2]];
            __asm__("vbroadcastsd %x[first_a], %t[first_a]\n\t"
                    "vbroadcastsd %x[first_b], %t[first_b]\n\t"
                    "vbroadcastsd %x[first_c], %t[first_c]\n\t"
                    "vmovupd (%[first_row]), %%ymm0\n\t"
                    "vaddpd %%ymm0, %t[first_a], %t[first_a]\n\t"
                    "vaddpd %%ymm0, %t[first_b], %t[first_b]\n\t"
                    "vaddpd %%ymm0, %t[first_c], %t[first_c]\n\t"
                    SECOND_ROW(0) TAIL_ROWS(0) TAIL_ROWS(1)
                    SECOND_ROW(1) TAIL_ROWS(2) TAIL_ROWS(3)
                    SECOND_ROW(2) TAIL_ROWS(4) TAIL_ROWS(5)
                    : [low_a] "+x"(low[0]), [low_b] "+x"(low[1]), [low_c] "+x"(low[2]), [first_a] "+x"(first_a),
                      [first_b] "+x"(first_b), [first_c] "+x"(first_c)
                    : [steps] "r"(steps), [first_row] "r"(first_row), [one] "x"(one), "m"(*steps),
                      "m"(*(const double(*)[4])first_row)
                    : "xmm0", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9");
        }
#undef SECOND_ROW
#undef TAIL_ROWS
    }
};

}  // namespace

double block_minimum_avx2(double sum, int32_t last, uint32_t remaining)
{
    return any_block_minimum<avx2_ops>(sum, last, remaining);
}
