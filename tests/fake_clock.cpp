// Preloaded into the program to make its two clock readings lie 12 seconds apart.
#include <ctime>

extern "C" time_t time(time_t* out)
{
    static int calls = 0;
    time_t now = 1000000 + (calls++ == 0 ? 0 : 12);
    if (out)
        *out = now;
    return now;
}
