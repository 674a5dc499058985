// SPDX-License-Identifier: MIT
// A Windows helper for the console tests: it puts input records that no terminal can type
// (a modifier alone, key releases, mouse, focus and menu events) into its console's input,
// starts the program on the same console, and tells by its exit status what the program's
// key wait made of them.
//
//   console_feeder <program> code-page      prints the console's output code page
//   console_feeder <program> not-keys       none of those records ends the wait; a key then does
//   console_feeder <program> waiting-key    a key already waiting among them ends it at once
//   console_feeder <program> surrogates     a character outside the Basic Multilingual Plane,
//                                           two records, ends it and leaves neither behind
//   console_feeder <program> ctrl-c         the wait has Ctrl-C as a key: one ends it, status 0
//   console_feeder <program> shared-console on a console it shares (with the feeder), the
//                                           program's message of a missing file does not wait
//                                           for a key, and leaves the cursor on a new line
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

INPUT_RECORD key(WORD virtual_key, wchar_t character, bool down)
{
    INPUT_RECORD record = {};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

// Everything that must leave the wait going.
std::vector<INPUT_RECORD> not_keys()
{
    std::vector<INPUT_RECORD> records;
    for (WORD alone : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_CLEAR,
                       VK_PAUSE, VK_LWIN}) {
        records.push_back(key(alone, 0, true));
        records.push_back(key(alone, 0, false));
    }
    records.push_back(key('A', L'a', false));     // a letter released
    records.push_back(key(VK_F5, 0, false));      // F5 released
    records.push_back(key(VK_ESCAPE, 0, false));  // Escape released

    INPUT_RECORD mouse = {};
    mouse.EventType = MOUSE_EVENT;
    mouse.Event.MouseEvent.dwMousePosition = {3, 2};
    mouse.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
    records.push_back(mouse);
    INPUT_RECORD wheel = {};
    wheel.EventType = MOUSE_EVENT;
    wheel.Event.MouseEvent.dwMousePosition = {3, 2};
    wheel.Event.MouseEvent.dwButtonState = DWORD(120) << 16;  // one notch away from the user
    wheel.Event.MouseEvent.dwEventFlags = MOUSE_WHEELED;
    records.push_back(wheel);
    INPUT_RECORD focus = {};
    focus.EventType = FOCUS_EVENT;
    focus.Event.FocusEvent.bSetFocus = TRUE;
    records.push_back(focus);
    INPUT_RECORD menu = {};
    menu.EventType = MENU_EVENT;
    menu.Event.MenuEvent.dwCommandId = 1;
    records.push_back(menu);
    INPUT_RECORD size = {};
    size.EventType = WINDOW_BUFFER_SIZE_EVENT;
    size.Event.WindowBufferSizeEvent.dwSize = {80, 25};
    records.push_back(size);
    return records;
}

bool feed(HANDLE input, const std::vector<INPUT_RECORD>& records)
{
    DWORD written = 0;
    return WriteConsoleInputW(input, records.data(), DWORD(records.size()), &written) &&
           written == records.size();
}

int fail(const char* why)
{
    std::printf("\nfeeder: %s\n", why);
    std::fflush(stdout);
    return 1;
}


bool start(const wchar_t* program, PROCESS_INFORMATION& process)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    process = {};
    return CreateProcessW(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
}

DWORD exit_status(const PROCESS_INFORMATION& process)
{
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    return status;
}

// The key records with a character still in the console's input: what the console would
// go on with after the program.
int characters_left(HANDLE input)
{
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!PeekConsoleInputW(input, records, 64, &got))
        return -1;
    int left = 0;
    for (DWORD k = 0; k < got; ++k)
        if (records[k].EventType == KEY_EVENT && records[k].Event.KeyEvent.bKeyDown &&
            records[k].Event.KeyEvent.uChar.UnicodeChar != 0)
            ++left;
    return left;
}

// Waits until the program's key wait has set its own input mode, and gives that mode.
bool wait_mode(HANDLE input, DWORD& mode)
{
    for (int tries = 0; tries < 2000; ++tries) {
        if (GetConsoleMode(input, &mode) && !(mode & ENABLE_LINE_INPUT))
            return true;
        Sleep(5);
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return fail("usage: console_feeder <program> code-page|not-keys|waiting-key|surrogates|ctrl-c|shared-console");
    const wchar_t* what = argv[2];
    if (std::wcscmp(what, L"code-page") == 0) {
        std::printf("code page %u\n", GetConsoleOutputCP());
        return 0;
    }
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        return fail("no console input");
    FlushConsoleInputBuffer(input);
    PROCESS_INFORMATION process;

    if (std::wcscmp(what, L"shared-console") == 0) {
        if (!start(argv[1], process))
            return fail("cannot start the program");
        if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
            return fail("the program waited on a console that stays open");
        if (exit_status(process) != 1)
            return fail("the program did not fail for want of a file");
        HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO screen;
        if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &screen))
            return fail("cannot read the console's cursor");
        if (screen.dwCursorPosition.X != 0)
            return fail("the program left the cursor within its message");
        std::printf("\nfeeder: ok\n");
        return 0;
    }

    if (std::wcscmp(what, L"surrogates") == 0) {
        // U+1F600, a face: its two halves, pressed and released, as a console gives them.
        if (!feed(input, {key(0, 0xD83D, true), key(0, 0xDE00, true), key(0, 0xD83D, false), key(0, 0xDE00, false)}))
            return fail("cannot write console input");
        if (!start(argv[1], process) || WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
            return fail("the character did not end the wait");
        if (exit_status(process) != 0)
            return fail("the program failed");
        if (characters_left(input) != 0)
            return fail("half of the character was left for the console");
        std::printf("\nfeeder: ok\n");
        return 0;
    }

    if (std::wcscmp(what, L"ctrl-c") == 0) {
        if (!start(argv[1], process))
            return fail("cannot start the program");
        DWORD mode = 0;
        if (!wait_mode(input, mode))
            return fail("the wait never set its input mode");
        if (mode & (ENABLE_PROCESSED_INPUT | ENABLE_ECHO_INPUT))
            return fail("in the wait Ctrl-C is a signal or keys are echoed");
        INPUT_RECORD control_c = key('C', 0x03, true);
        control_c.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        if (!feed(input, {control_c}))
            return fail("cannot write the key");
        if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
            return fail("Ctrl-C did not end the wait");
        if (exit_status(process) != 0)
            return fail("Ctrl-C ended the program with a failure");
        std::printf("\nfeeder: ok\n");
        return 0;
    }

    bool waiting_key = std::wcscmp(what, L"waiting-key") == 0;
    std::vector<INPUT_RECORD> records = not_keys();
    if (waiting_key)
        records.push_back(key('K', L'k', true));
    if (!feed(input, records))
        return fail("cannot write console input");
    if (!start(argv[1], process))
        return fail("cannot start the program");

    if (!waiting_key) {
        if (WaitForSingleObject(process.hProcess, 3000) != WAIT_TIMEOUT)
            return fail("the wait ended without a key");
        if (!feed(input, {key('X', L'x', true), key('X', L'x', false)}))
            return fail("cannot write the key");
    }
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
        return fail("a key did not end the wait");
    if (exit_status(process) != 0)
        return fail("the program failed");
    std::printf("\nfeeder: ok\n");
    return 0;
}
