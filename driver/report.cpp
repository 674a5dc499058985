// SPDX-License-Identifier: MIT
// The console report of one run: each message formatted whole, then written at once.
#include "driver/report.h"

#include "console/console.h"
#include "console/console_text.h"
#include "driver/length_text.h"
#include "driver/messages.h"
#include "solver/tables.h"

void report_elapsed(double seconds)
{
    // Below 1 when both clock readings fall in the same second, or the clock was set back.
    if (seconds < 1)
        console_write(TEXT_ELAPSED_UNDER_ONE);
    else
        console_format(TEXT_ELAPSED, seconds);
}

void report_best_tour()
{
    char length[LENGTH_TEXT_SIZE];
    length_text(best_length, length);
    console_format(TEXT_LENGTH, length);
    console_write(TEXT_ORDER);
    for (int32_t k = 0; k < city_count; ++k)
        console_format(TEXT_CITY, static_cast<int>(best_tour[k]));
}
