// SPDX-License-Identifier: MIT
// The console report of one run.
#pragma once

// The timing line for the elapsed time in whole seconds.
void report_elapsed(double seconds);

// The shortest length and the visiting order of the best tour.
void report_best_tour();
