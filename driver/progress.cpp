// SPDX-License-Identifier: MIT
// The progress indicator of a long search: the search tells it how far it is between the
// parts of its work; it looks at the clock then and has the console draw the status line
// behind the start message, and erase it before the report goes on.
#include "driver/progress.h"

#include <cstring>

#include "console/console.h"
#include "driver/status_clock.h"
#include "driver/status_line.h"
#include "solver/search.h"

namespace {

status_state state;

void on_progress(uint64_t done, uint64_t total)
{
    double now = status_clock_seconds();
    if (!status_due(state, now))
        return;
    state.last_shown = now;
    char text[160];
    progress_text(done, total, now - state.started, text, sizeof text);
    // A GBK text takes as many columns as it has bytes. One that would wrap is not shown,
    // so the place it is drawn at always stays where the start message ends.
    bool fits = status_fits(int(std::strlen(text)), status_start_column(), status_columns());
    if (fits)
        status_show(text);
    else if (state.shown)
        status_clear();
    state.shown = fits;
}

}  // namespace

void start_progress()
{
    if (status_columns() <= 0)
        return;
    state = status_state{};
    state.started = status_clock_seconds();
    search_progress = on_progress;
}

void end_progress()
{
    search_progress = nullptr;
    if (state.shown)
        status_clear();
    state.shown = false;
}
