// SPDX-License-Identifier: MIT
// The console's output on Windows: the texts through WriteConsoleW on a console, whatever
// its code page, and the GBK bytes where output is redirected.
#include "console/console.h"
#include "console/console_windows.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "console/console_choice.h"

namespace {

constexpr UINT GBK_CODE_PAGE = 936;

console_line report_line;

void remember_line(HANDLE console, const wchar_t* text, int length)
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    report_line.known = GetConsoleScreenBufferInfo(console, &screen) && wmemchr(text, L'\n', length) == nullptr;
    if (!report_line.known)
        return;
    report_line.start = screen.dwCursorPosition;
    wmemcpy(report_line.text, text, length);
    report_line.length = length;
}

void write_to(DWORD which, std::FILE* stream, const char* gbk_text, bool remember)
{
    HANDLE output = GetStdHandle(which);
    if (windows_output_form(is_console(output)) == output_form::unicode_console) {
        wchar_t text[WIDE_TEXT];
        int length = to_wide(gbk_text, text);
        std::fflush(stdout);
        if (remember)
            remember_line(output, text, length);
        if (write_wide(output, text, length))
            return;
    }
    std::fwrite(gbk_text, 1, std::strlen(gbk_text), stream);
    std::fflush(stream);
}

}  // namespace

bool is_console(HANDLE handle)
{
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

int to_wide(const char* gbk_text, wchar_t* text)
{
    return MultiByteToWideChar(GBK_CODE_PAGE, 0, gbk_text, int(std::strlen(gbk_text)), text, WIDE_TEXT);
}

bool write_wide(HANDLE console, const wchar_t* text, int length)
{
    DWORD written;
    return length > 0 && WriteConsoleW(console, text, DWORD(length), &written, nullptr);
}

const console_line& last_report_line()
{
    return report_line;
}

void console_write(const char* gbk_text)
{
    write_to(STD_OUTPUT_HANDLE, stdout, gbk_text, true);
}

void console_write_error(const char* gbk_text)
{
    write_to(STD_ERROR_HANDLE, stderr, gbk_text, false);
}

bool console_closes_at_exit()
{
    // A console whose process list holds this program alone was made for it: started by a
    // double-click, it closes as the program ends. Redirected output has no reader there.
    DWORD processes[2];
    return is_console(GetStdHandle(STD_OUTPUT_HANDLE)) && GetConsoleProcessList(processes, 2) == 1;
}
