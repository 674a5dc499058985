// SPDX-License-Identifier: MIT
// The portable passes on x86-64: SSE2, which every such processor has, two lanes a register
// and four sets at a time in pairs of them.
#include "solver/ops_sse2.h"
#include "solver/passes.h"

table_passes portable_passes()
{
    return passes_of<pair_ops<sse2_ops>>();
}
