// SPDX-License-Identifier: MIT
// The texts both programs write the same way.
#include "console/console_text.h"

#include <cstdarg>
#include <cstdio>

#include "console/console.h"

void console_format(const char* gbk_format, ...)
{
    // Wide enough for the longest length: 309 digits, the point and six more.
    char text[512];
    va_list arguments;
    va_start(arguments, gbk_format);
    std::vsnprintf(text, sizeof text, gbk_format, arguments);
    va_end(arguments);
    console_write(text);
}

void keep_message_readable(message_end end)
{
    if (!console_closes_at_exit()) {
        if (end == message_end::within_line)
            console_end_line();
        return;
    }
    if (end == message_end::within_line)
        console_write("\n");
    wait_for_key(TEXT_PRESS_ANY_KEY);
}
