// SPDX-License-Identifier: MIT
// The portable passes in WebAssembly: its 128-bit SIMD, which every browser and node that
// runs the page has, two lanes a register and four sets at a time in pairs of them.
#include "solver/ops_wasm.h"
#include "solver/passes.h"

table_passes portable_passes()
{
    return passes_of<pair_ops<wasm_ops>>();
}
