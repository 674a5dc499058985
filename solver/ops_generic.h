// SPDX-License-Identifier: MIT
// The vector operations of the portable passes on a processor the search has no vector
// instructions for: two lanes of plain doubles, each operation lane by lane, as the two-lane
// registers of the others do it. Internal to the file that includes it, as the passes are
// (passes.h).
#pragma once

#include <cstdint>

namespace {

struct generic_ops {
    static constexpr int LANES = 2;
    struct vector {
        double lane[2];
    };
    struct mask {
        bool lane[2];
    };

    template <class f>
    static vector each(vector a, vector b, f op)
    {
        return {{op(a.lane[0], b.lane[0]), op(a.lane[1], b.lane[1])}};
    }
    template <class f>
    static mask compare(vector a, vector b, f op)
    {
        return {{op(a.lane[0], b.lane[0]), op(a.lane[1], b.lane[1])}};
    }

    static vector broadcast(double value) { return {{value, value}}; }
    static vector load(const double* lanes) { return {{lanes[0], lanes[1]}}; }
    static void store(double* lanes, vector v)
    {
        lanes[0] = v.lane[0];
        lanes[1] = v.lane[1];
    }
    static vector add(vector a, vector b) { return each(a, b, [](double x, double y) { return x + y; }); }
    static vector sub(vector a, vector b) { return each(a, b, [](double x, double y) { return x - y; }); }
    static vector mul(vector a, vector b) { return each(a, b, [](double x, double y) { return x * y; }); }
    // The second operand where the two are equal or either is not a number, as SSE2's; no
    // value that reaches these is either, or -0.
    static vector min(vector a, vector b) { return each(a, b, [](double x, double y) { return x < y ? x : y; }); }
    static vector max(vector a, vector b) { return each(a, b, [](double x, double y) { return x > y ? x : y; }); }

    static mask less(vector a, vector b) { return compare(a, b, [](double x, double y) { return x < y; }); }
    static mask less_equal(vector a, vector b) { return compare(a, b, [](double x, double y) { return x <= y; }); }
    static mask not_equal(vector a, vector b) { return compare(a, b, [](double x, double y) { return x != y; }); }
    static vector select(mask where, vector a, vector b)
    {
        return {{where.lane[0] ? a.lane[0] : b.lane[0], where.lane[1] ? a.lane[1] : b.lane[1]}};
    }
    static mask select_mask(mask where, mask a, mask b)
    {
        return {{where.lane[0] ? a.lane[0] : b.lane[0], where.lane[1] ? a.lane[1] : b.lane[1]}};
    }
    static mask either(mask a, mask b) { return {{a.lane[0] || b.lane[0], a.lane[1] || b.lane[1]}}; }
    static mask but_not(mask a, mask b) { return {{a.lane[0] && !b.lane[0], a.lane[1] && !b.lane[1]}}; }
    static bool any(mask m) { return m.lane[0] || m.lane[1]; }
    static bool lane_set(mask m, int lane) { return m.lane[lane]; }
    static double lane(vector v, int lane) { return v.lane[lane]; }

    // The two lanes of a and b mixed, for the pairs (passes.h).
    static vector halves_low(vector a, vector b) { return {{a.lane[0], b.lane[0]}}; }   // a0 b0
    static vector halves_high(vector a, vector b) { return {{a.lane[1], b.lane[1]}}; }  // a1 b1

    // For doubles that are not negative, one unit in the last place up or down is one up or
    // down in the bit pattern.
    static double moved(double value, int64_t by)
    {
        uint64_t pattern;
        __builtin_memcpy(&pattern, &value, sizeof pattern);
        pattern += uint64_t(by);
        __builtin_memcpy(&value, &pattern, sizeof value);
        return value;
    }
    static vector step_up(vector v) { return {{moved(v.lane[0], 1), moved(v.lane[1], 1)}}; }
    static vector step_down(vector v) { return {{moved(v.lane[0], -1), moved(v.lane[1], -1)}}; }
};

}  // namespace
