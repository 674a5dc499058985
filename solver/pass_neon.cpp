// SPDX-License-Identifier: MIT
// The portable passes on 64-bit ARM: NEON, which every such processor has, two lanes a
// register and four sets at a time in pairs of them.
#include "solver/ops_neon.h"
#include "solver/passes.h"

table_passes portable_passes()
{
    return passes_of<pair_ops<neon_ops>>();
}
