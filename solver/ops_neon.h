// SPDX-License-Identifier: MIT
// The vector operations of the portable passes on 64-bit ARM: NEON, two lanes a register.
// Internal to the file that includes it, as the passes are (passes.h).
#pragma once

#include <arm_neon.h>

namespace {

struct neon_ops {
    static constexpr int LANES = 2;
    using vector = float64x2_t;
    using mask = uint64x2_t;  // all ones in a lane where it holds, as the comparisons give it

    static vector broadcast(double value) { return vdupq_n_f64(value); }
    static vector load(const double* lanes) { return vld1q_f64(lanes); }
    static void store(double* lanes, vector value) { vst1q_f64(lanes, value); }
    static vector add(vector a, vector b) { return vaddq_f64(a, b); }
    static vector sub(vector a, vector b) { return vsubq_f64(a, b); }
    static vector mul(vector a, vector b) { return vmulq_f64(a, b); }
    // No value that reaches these is -0 or not a number: the exact minimum and maximum.
    static vector min(vector a, vector b) { return vminq_f64(a, b); }
    static vector max(vector a, vector b) { return vmaxq_f64(a, b); }

    static mask less(vector a, vector b) { return vcltq_f64(a, b); }
    static mask less_equal(vector a, vector b) { return vcleq_f64(a, b); }
    static mask not_equal(vector a, vector b)
    {
        return vreinterpretq_u64_u32(vmvnq_u32(vreinterpretq_u32_u64(vceqq_f64(a, b))));
    }
    static vector select(mask where, vector a, vector b) { return vbslq_f64(where, a, b); }
    static mask select_mask(mask where, mask a, mask b) { return vbslq_u64(where, a, b); }
    static mask either(mask a, mask b) { return vorrq_u64(a, b); }
    static mask but_not(mask a, mask b) { return vbicq_u64(a, b); }
    static bool any(mask m) { return vmaxvq_u32(vreinterpretq_u32_u64(m)) != 0; }
    static bool lane_set(mask m, int lane) { return (lane == 0 ? vgetq_lane_u64(m, 0) : vgetq_lane_u64(m, 1)) != 0; }
    static double lane(vector v, int lane) { return lane == 0 ? vgetq_lane_f64(v, 0) : vgetq_lane_f64(v, 1); }

    // The two lanes of a and b mixed, for the pairs (passes.h).
    static vector halves_low(vector a, vector b) { return vzip1q_f64(a, b); }   // a0 b0
    static vector halves_high(vector a, vector b) { return vzip2q_f64(a, b); }  // a1 b1

    // For doubles that are not negative, one unit in the last place up or down is one up or
    // down in the bit pattern.
    static vector step_up(vector v)
    {
        return vreinterpretq_f64_s64(vaddq_s64(vreinterpretq_s64_f64(v), vdupq_n_s64(1)));
    }
    static vector step_down(vector v)
    {
        return vreinterpretq_f64_s64(vsubq_s64(vreinterpretq_s64_f64(v), vdupq_n_s64(1)));
    }
};

}  // namespace
