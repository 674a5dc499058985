// SPDX-License-Identifier: MIT
// The passes four sets at a time on AVX2, built for those instructions alone and called
// only where the processor has them. Nothing from the standard library is used here, so
// no shared inline function is ever compiled with these instructions.
#include "solver/ops_avx2.h"
#include "solver/passes.h"

table_passes avx2_passes()
{
    return passes_of<avx2_ops>();
}
