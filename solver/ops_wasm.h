// SPDX-License-Identifier: MIT
// The vector operations of the portable passes in WebAssembly: its 128-bit SIMD, two lanes
// a register.
// Internal to the file that includes it, as the passes are (passes.h).
#pragma once

#include <wasm_simd128.h>

namespace {

struct wasm_ops {
    static constexpr int LANES = 2;
    using vector = v128_t;
    using mask = v128_t;  // all ones in a lane where it holds, as the comparisons give it

    static vector broadcast(double value) { return wasm_f64x2_splat(value); }
    static vector load(const double* lanes) { return wasm_v128_load(lanes); }
    static void store(double* lanes, vector value) { wasm_v128_store(lanes, value); }
    static vector add(vector a, vector b) { return wasm_f64x2_add(a, b); }
    static vector sub(vector a, vector b) { return wasm_f64x2_sub(a, b); }
    static vector mul(vector a, vector b) { return wasm_f64x2_mul(a, b); }
    // pmin(b, a) is a < b ? a : b, pmax(b, a) is a > b ? a : b: the second operand where the
    // two are equal or either is not a number, as SSE2's min and max. No value that reaches
    // these is either, or -0.
    static vector min(vector a, vector b) { return wasm_f64x2_pmin(b, a); }
    static vector max(vector a, vector b) { return wasm_f64x2_pmax(b, a); }

    static mask less(vector a, vector b) { return wasm_f64x2_lt(a, b); }
    static mask less_equal(vector a, vector b) { return wasm_f64x2_le(a, b); }
    static mask not_equal(vector a, vector b) { return wasm_f64x2_ne(a, b); }
    static vector select(mask where, vector a, vector b) { return wasm_v128_bitselect(a, b, where); }
    static mask select_mask(mask where, mask a, mask b) { return select(where, a, b); }
    static mask either(mask a, mask b) { return wasm_v128_or(a, b); }
    static mask but_not(mask a, mask b) { return wasm_v128_andnot(a, b); }
    static bool any(mask m) { return wasm_v128_any_true(m); }
    static bool lane_set(mask m, int lane) { return (wasm_i64x2_bitmask(m) >> lane) & 1; }
    static double lane(vector v, int lane)
    {
        return lane == 0 ? wasm_f64x2_extract_lane(v, 0) : wasm_f64x2_extract_lane(v, 1);
    }

    // The two lanes of a and b mixed, for the pairs (passes.h).
    static vector halves_low(vector a, vector b) { return wasm_i64x2_shuffle(a, b, 0, 2); }   // a0 b0
    static vector halves_high(vector a, vector b) { return wasm_i64x2_shuffle(a, b, 1, 3); }  // a1 b1

    // For doubles that are not negative, one unit in the last place up or down is one up or
    // down in the bit pattern.
    static vector step_up(vector v) { return wasm_i64x2_add(v, wasm_i64x2_splat(1)); }
    static vector step_down(vector v) { return wasm_i64x2_sub(v, wasm_i64x2_splat(1)); }
};

}  // namespace
