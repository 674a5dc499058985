// SPDX-License-Identifier: MIT
// The rule of the limit in the lanes of one kind of passes, for the tests alone: each file
// that includes it instantiates it for the vector operations of its instruction set.
#pragma once

#include "solver/passes.h"

namespace {

template <class ops>
void limits_in_lanes_of(const double* limit, double step, double* out, int count)
{
    if constexpr (ops::LANES == 1) {
        for (int k = 0; k < count; ++k)
            out[k] = limit_before_step(limit[k], step);
    } else {
        for (int k = 0; k < count; k += ops::LANES) {
            double lanes[ops::LANES];
            for (int lane = 0; lane < ops::LANES; ++lane)
                lanes[lane] = k + lane < count ? limit[k + lane] : -INF;
            ops::store(lanes, max_before_step<ops>(ops::broadcast(-INF), ops::load(lanes), step));
            for (int lane = 0; lane < ops::LANES && k + lane < count; ++lane)
                out[k + lane] = lanes[lane];
        }
    }
}

}  // namespace
