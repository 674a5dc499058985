// The report of one run, built whole as the GBK bytes the console shows: one text for the
// console program and the page alike.
#pragma once

#include <cstddef>

// A length as the report prints it ("%lf"): fixed notation with six decimals, the exact
// value however large, "inf", and "nan" without a sign on every machine. The picture's
// title and the page show it so too.
struct printed_length {
    char text[400];  // the longest: a sign, 309 digits, the point and six more
};
printed_length length_as_printed(double length);

// What the console shows after the start message once the search has ended: the timing
// line for the elapsed time in whole seconds, the shortest length, the heading and one
// line a city of best_tour.
struct report_text {
    char text[1024];
    std::size_t size;
};
report_text report_of_search(double seconds);
