// The console on Windows: GBK bytes, or the same text through WriteConsoleW on a console
// with another code page, and a key wait on the console's own input.
#include "console.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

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

}  // namespace

void console_write(const char* gbk_text)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t size = std::strlen(gbk_text);
    if (output_is_console(output) && GetConsoleOutputCP() != GBK_CODE_PAGE) {
        wchar_t text[1024];
        int length = MultiByteToWideChar(GBK_CODE_PAGE, 0, gbk_text, int(size), text, 1024);
        if (length > 0) {
            std::fflush(stdout);
            DWORD written;
            WriteConsoleW(output, text, DWORD(length), &written, nullptr);
            return;
        }
    }
    std::fwrite(gbk_text, 1, size, stdout);
    std::fflush(stdout);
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
        if (key_ends_wait(event))
            break;
    }

    restore_console();
    SetConsoleCtrlHandler(on_console_event, FALSE);
    CloseHandle(console_input);
    console_input = INVALID_HANDLE_VALUE;
}
