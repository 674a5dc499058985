// SPDX-License-Identifier: MIT
// What the Windows console's output and its key wait share: the console's Unicode interface.
#pragma once

#include <windows.h>

constexpr int WIDE_TEXT = 1024;

// Whether a handle is a console, not a file or pipe it was redirected to.
bool is_console(HANDLE handle);

// A GBK text in the console's Unicode; the length in characters, 0 when it cannot be.
int to_wide(const char* gbk_text, wchar_t* text);

// Through the console's Unicode interface, which shows the text whatever its code page.
bool write_wide(HANDLE console, const wchar_t* text, int length);
