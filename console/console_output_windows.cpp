// SPDX-License-Identifier: MIT
// The console's output on Windows: the texts through WriteConsoleW on a console, whatever
// its code page, and the GBK bytes where output is redirected.
#include "console/console.h"
#include "console/console_windows.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr UINT GBK_CODE_PAGE = 936;

// The console's own byte path converts one byte at a time on some consoles, even on code
// page 936, so a console always gets the text as Unicode, whatever its code page.
void write_to(DWORD which, std::FILE* stream, const char* gbk_text)
{
    HANDLE output = GetStdHandle(which);
    if (is_console(output)) {
        wchar_t text[WIDE_TEXT];
        int length = to_wide(gbk_text, text);
        std::fflush(stdout);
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

void console_write(const char* gbk_text)
{
    write_to(STD_OUTPUT_HANDLE, stdout, gbk_text);
}

void console_write_error(const char* gbk_text)
{
    write_to(STD_ERROR_HANDLE, stderr, gbk_text);
}

void console_end_line()
{
    if (is_console(GetStdHandle(STD_OUTPUT_HANDLE)))
        console_write("\n");
}

bool console_closes_at_exit()
{
    // A console whose process list holds this program alone was made for it: started by a
    // double-click, it closes as the program ends. Redirected output has no reader there.
    DWORD processes[2];
    return is_console(GetStdHandle(STD_OUTPUT_HANDLE)) && GetConsoleProcessList(processes, 2) == 1;
}
