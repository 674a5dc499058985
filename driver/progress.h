// The progress indicator of a long search: the share of tours tried and the time left,
// shown on the terminal behind the start message and erased before the report goes on.
#pragma once

#include <cstddef>
#include <cstdint>

// Shows progress during the search that follows, where standard error is a terminal.
void start_progress();

// Erases the indicator, if it was shown, and stops showing it.
void end_progress();

// The indicator's text, in GBK, for so many tours of so many tried in so many seconds.
void progress_text(uint64_t done, uint64_t total, double elapsed_seconds, char* text, std::size_t size);

// The time left in words, in GBK: seconds, minutes, hours, days or years.
void time_left_text(double seconds, char* text, std::size_t size);
