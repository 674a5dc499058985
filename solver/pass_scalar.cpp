// SPDX-License-Identifier: MIT
// The passes one set at a time: the plain statement the vector passes are held to.
#include "solver/passes.h"

table_passes scalar_passes()
{
    return passes_of<scalar_ops>();
}
