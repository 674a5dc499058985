// The progress indicator. The search tells it how far it is between the parts of its work;
// the indicator looks at the clock then and shows itself after the first second, a few
// times a second at most. The console draws and erases it in place behind the start
// message, so the finished screen is the report alone.
#include "progress.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "solver/search.h"
#include "console.h"
#include "messages.h"
#include "status_clock.h"

namespace {

constexpr double FIRST_SHOWN = 1.0;
constexpr double BETWEEN_UPDATES = 0.25;

int columns;
bool shown;
double started;
double last_shown;

void on_progress(uint64_t done, uint64_t total)
{
    double now = status_clock_seconds();
    if (now - started < FIRST_SHOWN || (shown && now - last_shown < BETWEEN_UPDATES))
        return;
    last_shown = now;
    char text[160];
    progress_text(done, total, now - started, text, sizeof text);
    // A GBK text takes as many columns as it has bytes. One that would wrap is not shown,
    // so the place it is drawn at always stays where the start message ends.
    bool fits = std::strlen(TEXT_START) + std::strlen(text) < std::size_t(columns);
    if (fits)
        status_show(text);
    else if (shown)
        status_clear();
    shown = fits;
}

}  // namespace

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

void start_progress()
{
    columns = status_columns();
    if (columns <= 0)
        return;
    shown = false;
    started = status_clock_seconds();
    search_progress = on_progress;
}

void end_progress()
{
    search_progress = nullptr;
    if (shown)
        status_clear();
    shown = false;
}
