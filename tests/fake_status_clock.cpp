// The status line's clock for the tests: each reading FAKE_STATUS_STEP seconds (0.3 where it
// is not set) after the one before, so that a search of a fraction of a second shows its
// status line as a search of minutes would. Linked into a build of the program in place of
// the real clock.
#include <cstdlib>

#include "driver/status_clock.h"

double status_clock_seconds()
{
    static const char* step_setting = std::getenv("FAKE_STATUS_STEP");
    static const double step = step_setting ? std::atof(step_setting) : 0.3;
    static double now = 0;
    double reading = now;
    now += step;
    return reading;
}
