// SPDX-License-Identifier: MIT
// The status line's clock for the tests: each reading FAKE_STATUS_STEP seconds (0.3 where it
// is not set) after the one before, so that a search of a fraction of a second shows its
// status line as a search of minutes would; each step FAKE_STATUS_GROWTH times the one
// before (1 where it is not set), so that the time left can grow; and each reading after a
// pause of FAKE_STATUS_PAUSE milliseconds of real time (none where it is not set), so that
// the search lasts long enough for a test to act while it runs. Linked into a build of the
// program in place of the real clock.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "driver/status_clock.h"

double status_clock_seconds()
{
    static const char* step_setting = std::getenv("FAKE_STATUS_STEP");
    static const char* growth_setting = std::getenv("FAKE_STATUS_GROWTH");
    static double step = step_setting ? std::atof(step_setting) : 0.3;
    static const double growth = growth_setting ? std::atof(growth_setting) : 1;
    static const char* pause_setting = std::getenv("FAKE_STATUS_PAUSE");
    static const int pause = pause_setting ? std::atoi(pause_setting) : 0;
    if (pause > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    static double now = 0;
    double reading = now;
    now += step;
    step *= growth;
    return reading;
}
