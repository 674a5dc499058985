// SPDX-License-Identifier: MIT
// The rule of the limit in the lanes of the portable passes built with sse2, for the tests.
#include "solver/ops_sse2.h"
#include "testing/lanes.h"

void portable_lanes(const double* limits, double step, double* out, int count)
{
    limits_in_lanes_of<pair_ops<sse2_ops>>(limits, step, out, count);
}
