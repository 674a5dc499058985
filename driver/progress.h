// SPDX-License-Identifier: MIT
// The progress indicator of a long search: the share of the work done and the time left,
// shown on the terminal behind the start message and erased before the report goes on.
#pragma once

// Shows progress during the search that follows, where standard error is a console.
void start_progress();

// Erases the indicator, if it was shown, and stops showing it.
void end_progress();
