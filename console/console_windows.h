// SPDX-License-Identifier: MIT
// What the Windows console's output and its status line share: the console's Unicode
// interface, and the line the report wrote last, behind which the status line stands.
#pragma once

#include <windows.h>

constexpr int WIDE_TEXT = 1024;

// Whether a handle is a console, not a file or pipe it was redirected to.
bool is_console(HANDLE handle);

// A GBK text in the console's Unicode; the length in characters, 0 when it cannot be.
int to_wide(const char* gbk_text, wchar_t* text);

// Through the console's Unicode interface, which shows the text whatever its code page.
bool write_wide(HANDLE console, const wchar_t* text, int length);

// The last text the report wrote to the console and where it began, while it is the line
// the cursor stands on.
struct console_line {
    bool known = false;
    COORD start = {0, 0};
    wchar_t text[WIDE_TEXT];
    int length = 0;
};
const console_line& last_report_line();
