// SPDX-License-Identifier: MIT
// The clock the status line of a long search reads: seconds from some fixed moment. Its own
// file, so that a build for the tests can put a clock of its own in its place.
#pragma once

double status_clock_seconds();
