// The console on Windows: the texts through WriteConsoleW on a console, whatever its code
// page, and GBK bytes where output is redirected; the status line drawn with the console's
// own calls; and a key wait on the console's own input.
#include "console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console_choice.h"
#include "key_event.h"

namespace {

constexpr UINT GBK_CODE_PAGE = 936;

HANDLE console_input = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;
volatile LONG mode_changed = 0;

// The one way back to the saved input mode; safe to run twice.
void restore_console()
{
    if (InterlockedExchange(&mode_changed, 0))
        SetConsoleMode(console_input, saved_mode);
}

// Closing the window, logging off or shutting down ends the program during the wait: put
// the console back first, then let the default handling go on.
BOOL WINAPI on_console_event(DWORD)
{
    restore_console();
    return FALSE;
}

bool output_is_console(HANDLE output)
{
    DWORD mode;
    return output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode);
}

constexpr int WIDE_TEXT = 1024;

// A GBK text in the console's Unicode; the length in characters, 0 when it cannot be.
int to_wide(const char* gbk_text, wchar_t* text)
{
    return MultiByteToWideChar(GBK_CODE_PAGE, 0, gbk_text, int(std::strlen(gbk_text)), text, WIDE_TEXT);
}

// Through the console's Unicode interface, which shows the text whatever its code page.
bool write_wide(HANDLE console, const wchar_t* text, int length)
{
    DWORD written;
    return length > 0 && WriteConsoleW(console, text, DWORD(length), &written, nullptr);
}

// The last text the report wrote to the console and where it began, while it is the line
// the cursor stands on: the status line is drawn behind it.
struct console_line {
    bool known = false;
    COORD start = {0, 0};
    wchar_t text[WIDE_TEXT];
    int length = 0;
};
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

HANDLE status_console = INVALID_HANDLE_VALUE;
bool status_placed = false;
COORD status_start = {0, 0};        // where the line the status stands on begins
const wchar_t* status_prefix = L"";  // what stands on that line before the status
int status_prefix_length = 0;

// Blanks the status line's row from where the line begins and writes what stood before the
// status again, which leaves the cursor where the status begins. Writing the whole line
// anew keeps a console that counts a Chinese character as one column where the terminal
// shows two (wine's) in step with what is really on the screen.
void draw_line_start()
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(status_console, &screen))
        return;
    SetConsoleCursorPosition(status_console, status_start);
    DWORD blanked;
    FillConsoleOutputCharacterW(status_console, L' ', DWORD(screen.dwSize.X - status_start.X), status_start,
                                &blanked);
    if (status_prefix_length > 0)
        write_wide(status_console, status_prefix, status_prefix_length);
}


// The columns a text takes on the screen: two for a wide character, such as a Chinese one.
int columns_of(const wchar_t* text, int length)
{
    int columns = 0;
    for (int k = 0; k < length; ++k)
        columns += text[k] >= 0x2E80 && text[k] <= 0xFFDC ? 2 : 1;
    return columns;
}

void write_to(DWORD which, std::FILE* stream, const char* gbk_text, bool remember)
{
    HANDLE output = GetStdHandle(which);
    if (windows_output_form(output_is_console(output), GetConsoleOutputCP()) == output_form::unicode_console) {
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

// A character outside the Basic Multilingual Plane comes as two key records: the first
// half ends the wait, and the second must not stay behind for the console.
bool first_half(wchar_t character)
{
    return character >= 0xD800 && character <= 0xDBFF;
}

void read_second_half()
{
    for (int records = 0; records < 4; ++records) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!PeekConsoleInputW(console_input, &record, 1, &got) || got == 0)
            return;
        if (record.EventType != KEY_EVENT)
            return;
        ReadConsoleInputW(console_input, &record, 1, &got);
        wchar_t character = record.Event.KeyEvent.uChar.UnicodeChar;
        if (record.Event.KeyEvent.bKeyDown && character >= 0xDC00 && character <= 0xDFFF)
            return;
    }
}

}  // namespace

void console_write(const char* gbk_text)
{
    write_to(STD_OUTPUT_HANDLE, stdout, gbk_text, true);
}

void console_write_error(const char* gbk_text)
{
    write_to(STD_ERROR_HANDLE, stderr, gbk_text, false);
}

void keep_typed_keys()
{
    // The console keeps typed keys unechoed in its input until a program reads them.
}

bool console_closes_at_exit()
{
    // A console whose process list holds this program alone was made for it: started by a
    // double-click, it closes as the program ends. Redirected output has no reader there.
    DWORD processes[2];
    return output_is_console(GetStdHandle(STD_OUTPUT_HANDLE)) && GetConsoleProcessList(processes, 2) == 1;
}

int status_columns()
{
    // The console's own calls move the cursor and blank the line, so every console shows
    // the status line, old ones included; redirected standard error shows none.
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!output_is_console(error) || !GetConsoleScreenBufferInfo(error, &screen))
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
    if (report_line.known)
        return report_line.start.X + columns_of(report_line.text, report_line.length);
    return screen.dwCursorPosition.X;
}

void status_show(const char* gbk_text)
{
    if (!status_placed) {
        CONSOLE_SCREEN_BUFFER_INFO screen;
        if (!GetConsoleScreenBufferInfo(status_console, &screen))
            return;
        // Behind the start message where it is on this console; otherwise at the cursor.
        status_start = screen.dwCursorPosition;
        if (report_line.known) {
            status_start = report_line.start;
            status_prefix = report_line.text;
            status_prefix_length = report_line.length;
        }
        status_placed = true;
    }
    draw_line_start();
    wchar_t text[WIDE_TEXT];
    write_wide(status_console, text, to_wide(gbk_text, text));
}

void status_clear()
{
    if (status_placed)
        draw_line_start();
}

void wait_for_key()
{
    std::fflush(stdout);
    console_input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (console_input == INVALID_HANDLE_VALUE)
        return;
    if (!GetConsoleMode(console_input, &saved_mode)) {
        CloseHandle(console_input);
        return;
    }
    SetConsoleCtrlHandler(on_console_event, TRUE);
    // No echo, no Enter, and Ctrl-C a key like any other. Input already waiting is kept.
    DWORD mode = saved_mode & ~(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    InterlockedExchange(&mode_changed, 1);
    SetConsoleMode(console_input, mode);

    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(console_input, &record, 1, &got) || got == 0)
            break;
        // Mouse, focus, menu and size events are not keys.
        if (record.EventType != KEY_EVENT)
            continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        key_event event = {key.bKeyDown != FALSE, key.wVirtualKeyCode, key.uChar.UnicodeChar};
        if (key_ends_wait(event)) {
            if (first_half(key.uChar.UnicodeChar))
                read_second_half();
            break;
        }
    }

    restore_console();
    SetConsoleCtrlHandler(on_console_event, FALSE);
    CloseHandle(console_input);
    console_input = INVALID_HANDLE_VALUE;
}
