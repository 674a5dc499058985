// SPDX-License-Identifier: MIT
// The status line of a long search: the rules of when it shows, whether it fits and what it
// says, as plain functions of their inputs. The console draws it; the progress indicator
// feeds it from the search.
#pragma once

#include <cstddef>
#include <cstdint>

// Shown only after the first second, and redrawn four times a second at most.
constexpr double FIRST_SHOWN = 1.0;
constexpr double BETWEEN_UPDATES = 0.25;

struct status_state {
    double started = 0;     // when the search began, in seconds of the status clock
    double last_shown = 0;  // when the status line was last looked at
    bool shown = false;     // whether it stands on the screen now
};

// Whether the status line is due for a new look at the time now.
bool status_due(const status_state& state, double now);

// Whether a text of so many columns fits on the line behind start_column (-1: not known) in
// a window of so many columns, without wrapping.
bool status_fits(int text_columns, int start_column, int columns);

// The text, in GBK, for so much of the work done of so much in all, in so many seconds.
void progress_text(uint64_t done, uint64_t total, double elapsed_seconds, char* text, std::size_t size);

// The time left in words, in GBK: seconds, minutes, hours, days or years.
void time_left_text(double seconds, char* text, std::size_t size);
