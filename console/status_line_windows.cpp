// SPDX-License-Identifier: MIT
// The status line on a Windows console: drawn behind the start message with the console's
// own calls (cursor position and blanking), so that every console shows it, old ones
// included; redirected standard error shows none.
#include "console/console.h"
#include "console/console_windows.h"

namespace {

HANDLE status_console = INVALID_HANDLE_VALUE;
bool placed = false;
COORD line_start = {0, 0};    // where the line the status stands on begins
console_line before_status;   // what stands on that line before the status

// The columns a text takes on the screen: two for a wide character, such as a Chinese one.
int columns_of(const wchar_t* text, int length)
{
    int columns = 0;
    for (int k = 0; k < length; ++k)
        columns += text[k] >= 0x2E80 && text[k] <= 0xFFDC ? 2 : 1;
    return columns;
}

// Blanks the status line's row from where the line begins and writes what stood before the
// status again, which leaves the cursor where the status begins. Writing the whole line
// anew keeps a console that counts a Chinese character as one column where the terminal
// shows two (wine's) in step with what is really on the screen.
void draw_line_start()
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(status_console, &screen))
        return;
    SetConsoleCursorPosition(status_console, line_start);
    DWORD blanked;
    FillConsoleOutputCharacterW(status_console, L' ', DWORD(screen.dwSize.X - line_start.X), line_start, &blanked);
    if (before_status.length > 0)
        write_wide(status_console, before_status.text, before_status.length);
}

}  // namespace

int status_columns()
{
    // From the buffer's window at every draw: the user may have made it narrower.
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!is_console(error) || !GetConsoleScreenBufferInfo(error, &screen))
        return 0;
    status_console = error;
    return screen.srWindow.Right - screen.srWindow.Left + 1;
}

int status_start_column()
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (status_console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(status_console, &screen))
        return -1;
    // Behind the start message where it is known; the console's own cursor may count its
    // Chinese characters as one column each (wine's does).
    const console_line& report = last_report_line();
    if (report.known)
        return report.start.X + columns_of(report.text, report.length);
    return screen.dwCursorPosition.X;
}

void status_show(const char* gbk_text)
{
    if (!placed) {
        CONSOLE_SCREEN_BUFFER_INFO screen;
        if (!GetConsoleScreenBufferInfo(status_console, &screen))
            return;
        // Behind the start message where it is on this console; otherwise at the cursor.
        line_start = screen.dwCursorPosition;
        const console_line& report = last_report_line();
        if (report.known) {
            line_start = report.start;
            before_status = report;
        }
        placed = true;
    }
    draw_line_start();
    wchar_t text[WIDE_TEXT];
    write_wide(status_console, text, to_wide(gbk_text, text));
}

void status_clear()
{
    if (placed)
        draw_line_start();
}
