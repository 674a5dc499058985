// SPDX-License-Identifier: MIT
// The report of one run, built whole as the GBK bytes the console shows: one text for the
// console program and the page alike.
#pragma once

#include <cstddef>
#include <cstdint>

// What the console shows after the start message once the search has ended: the timing
// line for the elapsed time in whole seconds, the shortest length, the heading and one
// line for each city of the visiting order.
struct report_text {
    char text[1024];
    std::size_t size;
};
report_text report_of_search(double seconds, double length, const int32_t* order, int32_t count);
