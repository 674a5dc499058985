// The console on Windows: GBK bytes, or the same text through WriteConsoleW on a console
// with another code page, and a key wait on the console's own input.
#include "console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

// Through the console's Unicode interface, which shows the text whatever its code page.
bool write_wide(HANDLE console, const char* gbk_text, std::size_t size)
{
    wchar_t text[1024];
    int length = MultiByteToWideChar(GBK_CODE_PAGE, 0, gbk_text, int(size), text, 1024);
    DWORD written;
    return length > 0 && WriteConsoleW(console, text, DWORD(length), &written, nullptr);
}

HANDLE status_console = INVALID_HANDLE_VALUE;
DWORD saved_status_mode = 0;

void restore_status_console()
{
    SetConsoleMode(status_console, saved_status_mode);
}

}  // namespace

void console_write(const char* gbk_text)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t size = std::strlen(gbk_text);
    if (output_is_console(output) && GetConsoleOutputCP() != GBK_CODE_PAGE) {
        std::fflush(stdout);
        if (write_wide(output, gbk_text, size))
            return;
    }
    std::fwrite(gbk_text, 1, size, stdout);
    std::fflush(stdout);
}

int status_columns()
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleMode(error, &saved_status_mode) || !GetConsoleScreenBufferInfo(error, &screen))
        return 0;
    // The indicator moves the cursor with terminal control sequences, which a console
    // understands only in this mode; one that does not know it shows no indicator.
    if (!SetConsoleMode(error, saved_status_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return 0;
    status_console = error;
    std::atexit(restore_status_console);
    return screen.srWindow.Right - screen.srWindow.Left + 1;
}

void status_write(const char* gbk_text)
{
    write_wide(status_console, gbk_text, std::strlen(gbk_text));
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
