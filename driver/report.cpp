// The console report of one run: each message formatted whole, then written at once.
#include "report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "../solver/tables.h"
#include "console.h"
#include "messages.h"

void report(const char* gbk_format, ...)
{
    // Wide enough for the longest fixed-notation double: 309 digits, the point and six more.
    char text[512];
    va_list arguments;
    va_start(arguments, gbk_format);
    std::vsnprintf(text, sizeof text, gbk_format, arguments);
    va_end(arguments);
    console_write(text);
}

void report_elapsed(double seconds)
{
    // Below 1 when both clock readings fall in the same second, or the clock was set back.
    if (seconds < 1)
        console_write(TEXT_ELAPSED_UNDER_ONE);
    else
        report(TEXT_ELAPSED, seconds);
}

double printable_length(double length)
{
    return std::isnan(length) ? std::fabs(length) : length;
}

void report_best_tour()
{
    report(TEXT_LENGTH, printable_length(best_length));
    console_write(TEXT_ORDER);
    for (int32_t k = 0; k < city_count; ++k)
        report(TEXT_CITY, static_cast<int>(best_tour[k]));
}

void keep_message_readable()
{
    if (!console_closes_at_exit())
        return;
    console_write("\n");
    console_write(TEXT_PRESS_ANY_KEY);
    wait_for_key();
}
