// SPDX-License-Identifier: MIT
// The report of one run: each message formatted in turn into one text.
#include "driver/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "driver/length_text.h"
#include "driver/messages.h"

namespace {

void add(report_text& report, const char* gbk_format, ...)
{
    va_list arguments;
    va_start(arguments, gbk_format);
    int written = std::vsnprintf(report.text + report.size, sizeof report.text - report.size, gbk_format, arguments);
    va_end(arguments);
    // The text holds the longest report, of 20 cities and the longest length; a text cut
    // short would still end within it.
    if (written > 0)
        report.size = std::min(report.size + std::size_t(written), sizeof report.text - 1);
}

}  // namespace

report_text report_of_search(double seconds, double length, const int32_t* order, int32_t count)
{
    report_text report;
    report.text[0] = '\0';
    report.size = 0;
    // Below 1 when both clock readings fall in the same second, or the clock was set back.
    if (seconds < 1)
        add(report, TEXT_ELAPSED_UNDER_ONE);
    else
        add(report, TEXT_ELAPSED, seconds);
    char text[LENGTH_TEXT_SIZE];
    length_text(length, text);
    add(report, TEXT_LENGTH, text);
    add(report, TEXT_ORDER);
    for (int32_t k = 0; k < count; ++k)
        add(report, TEXT_CITY, static_cast<int>(order[k]));
    return report;
}
