// SPDX-License-Identifier: MIT
// The passes by kind, for the tests and the benchmark.
#include "testing/testing.h"

// Turns a pass_kind into its passes or its lane function through two stateless switches that must
// agree, so that the lanes tested belong to the passes run.
table_passes scalar_passes();
void scalar_lanes(const double* limits, double step, double* out, int count);
void portable_lanes(const double* limits, double step, double* out, int count);
void avx2_lanes(const double* limits, double step, double* out, int count);

bool passes_available(pass_kind kind)
{
    // Only avx2 asks avx2_runs_here; scalar and portable count as available everywhere.
    return kind != pass_kind::avx2 || avx2_runs_here();
}

table_passes passes_for(pass_kind kind)
{
    switch (kind) {
    case pass_kind::scalar:
        return scalar_passes();
#if defined(SHORTEST_TOUR_AVX2)
    case pass_kind::avx2:
        return avx2_passes();
#endif
    // Without SHORTEST_TOUR_AVX2, avx2 lands here too and silently gets the portable passes.
    default:
        return portable_passes();
    }
}

limits_in_lanes lanes_for(pass_kind kind)
{
    switch (kind) {
    case pass_kind::scalar:
        return scalar_lanes;
#if defined(SHORTEST_TOUR_AVX2)
    case pass_kind::avx2:
        return avx2_lanes;
#endif
    default:
        return portable_lanes;
    }
}
