// SPDX-License-Identifier: MIT
// The rule of the limit in the lanes of the avx2 passes built with avx2, for the tests.
#include "solver/ops_avx2.h"
#include "testing/lanes.h"

void avx2_lanes(const double* limits, double step, double* out, int count)
{
    limits_in_lanes_of<avx2_ops>(limits, step, out, count);
}
