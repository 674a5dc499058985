// SPDX-License-Identifier: MIT
// How long a prefix may be before one more step, so that the step keeps it within a limit.
#pragma once

// The largest prefix sum t, never negative, with t + step (rounded to double) at most limit;
// -inf when even 0 is too long. The rounded sum grows with t, so every t up to this value
// keeps the step within the limit and no larger one does. Exact over the whole range:
// subnormals, the largest doubles, infinite limits and steps (the argument is at the top of
// limit.cpp). For a step that is not negative and a limit that is -inf, infinite or not
// negative.
double limit_before_step(double limit, double step);
