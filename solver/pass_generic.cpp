// SPDX-License-Identifier: MIT
// The portable passes on a processor the search has no vector instructions for: two lanes
// of plain doubles, four sets at a time in pairs of them, the arithmetic of the others.
#include "solver/ops_generic.h"
#include "solver/passes.h"

table_passes portable_passes()
{
    return passes_of<pair_ops<generic_ops>>();
}
