// SPDX-License-Identifier: MIT
// The status line's clock: the monotonic clock, which no change of the time of day moves.
#include "driver/status_clock.h"

#include <chrono>

double status_clock_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
