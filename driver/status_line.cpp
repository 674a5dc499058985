// SPDX-License-Identifier: MIT
// The rules of the status line, as plain functions of what they decide on: whether it is due,
// whether it fits, and what it says. The time is a parameter; nothing here draws.
#include "driver/status_line.h"

#include <cmath>
#include <cstdio>

bool status_due(const status_state& state, double now)
{
    if (now - state.started < FIRST_SHOWN)
        return false;
    return !state.shown || now - state.last_shown >= BETWEEN_UPDATES;
}

bool status_fits(int text_columns, int start_column, int columns)
{
    // Never into the last column: a terminal wraps there, or waits to.
    return start_column >= 0 && start_column + text_columns < columns;
}

void time_left_text(double seconds, char* text, std::size_t size)
{
    constexpr double DAY = 86400;
    constexpr double YEAR = 365.25 * DAY;
    if (seconds >= YEAR) {
        std::snprintf(text, size, "%.0f\xc4\xea", std::floor(seconds / YEAR + 0.5));  // N years
        return;
    }
    if (seconds >= DAY) {
        std::snprintf(text, size, "%.0f\xcc\xec", std::floor(seconds / DAY + 0.5));  // N days
        return;
    }
    long long whole = std::llround(seconds < 0 ? 0 : seconds);
    if (whole < 60)
        std::snprintf(text, size, "%lld\xc3\xeb", whole);  // N seconds
    else if (whole < 3600)
        std::snprintf(text, size, "%lld\xb7\xd6%02lld\xc3\xeb", whole / 60, whole % 60);  // minutes, seconds
    else
        std::snprintf(text, size, "%lld\xd0\xa1\xca\xb1%02lld\xb7\xd6", whole / 3600, whole % 3600 / 60);  // hours, minutes
}

void progress_text(uint64_t done, uint64_t total, double elapsed_seconds, char* text, std::size_t size)
{
    double share = total ? double(done) / double(total) : 1;
    double left = done ? elapsed_seconds * double(total - done) / double(done) : 0;
    char left_text[64];
    time_left_text(left, left_text, sizeof left_text);
    // " 已完成 37%,预计还需 2分05秒": done 37%, about 2 minutes 5 seconds to go.
    std::snprintf(text, size, " \xd2\xd1\xcd\xea\xb3\xc9 %d%%,\xd4\xa4\xbc\xc6\xbb\xb9\xd0\xe8 %s",
                  int(std::floor(share * 100)), left_text);
}

