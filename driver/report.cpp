// The report of one run: each message formatted in turn into one text.
#include "driver/report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "driver/messages.h"
#include "solver/tables.h"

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

printed_length length_as_printed(double length)
{
    // A length that is not a number has a sign bit that processors set differently.
    printed_length printed;
    std::snprintf(printed.text, sizeof printed.text, "%lf", std::isnan(length) ? std::fabs(length) : length);
    return printed;
}

report_text report_of_search(double seconds)
{
    report_text report;
    report.text[0] = '\0';
    report.size = 0;
    // Below 1 when both clock readings fall in the same second, or the clock was set back.
    if (seconds < 1)
        add(report, TEXT_ELAPSED_UNDER_ONE);
    else
        add(report, TEXT_ELAPSED, seconds);
    add(report, TEXT_LENGTH, length_as_printed(best_length).text);
    add(report, TEXT_ORDER);
    for (int32_t k = 0; k < city_count; ++k)
        add(report, TEXT_CITY, static_cast<int>(best_tour[k]));
    return report;
}
