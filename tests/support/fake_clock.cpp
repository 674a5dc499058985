// SPDX-License-Identifier: MIT
// Preloaded into the program to fix what its two clock readings are: FAKE_CLOCK_GAP seconds
// apart (12 when it is not set), on a second boundary each.
#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* out)
{
    static int calls = 0;
    const char* gap = std::getenv("FAKE_CLOCK_GAP");
    time_t now = 1000000 + (calls++ == 0 ? 0 : (gap ? std::atoi(gap) : 12));
    if (out)
        *out = now;
    return now;
}
