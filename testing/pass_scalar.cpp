// SPDX-License-Identifier: MIT
// The passes one set at a time: the plain statement the vector passes are held to.
#include "testing/lanes.h"

table_passes scalar_passes()
{
    return passes_of<scalar_ops>();
}

void scalar_lanes(const double* limits, double step, double* out, int count)
{
    limits_in_lanes_of<scalar_ops>(limits, step, out, count);
}
