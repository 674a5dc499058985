// SPDX-License-Identifier: MIT
// The key wait on Windows: one key press read from the console's own input, which keeps
// what was already typed, with the input mode put back however the program ends.
#include "console/console.h"

#include <windows.h>

#include "console/console_windows.h"
#include "console/key_event.h"

namespace {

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

// Output that goes to a file or a pipe would leave the user before a silent console: the
// prompt, and the line end after the key, go to the console itself too.
void show_on_console(const char* gbk_text)
{
    if (is_console(GetStdHandle(STD_OUTPUT_HANDLE)))
        return;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    wchar_t text[WIDE_TEXT];
    write_wide(console, text, to_wide(gbk_text, text));
    CloseHandle(console);
}

}  // namespace

void wait_for_key(const char* gbk_prompt)
{
    console_write(gbk_prompt);
    console_input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (console_input == INVALID_HANDLE_VALUE)
        return;
    if (!GetConsoleMode(console_input, &saved_mode)) {
        CloseHandle(console_input);
        return;
    }
    show_on_console(gbk_prompt);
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
    // The next prompt on a line of its own, on the console alone: output that goes elsewhere
    // keeps its bytes.
    console_end_line();
    show_on_console("\n");
}
