// A Windows helper for the console tests: it puts input records that no terminal can type
// (a modifier alone, key releases, mouse, focus and menu events) into its console's input,
// starts the program on the same console, and tells by its exit status what the program's
// key wait made of them.
//
//   console_feeder <program> code-page    prints the console's output code page
//   console_feeder <program> not-keys     none of those records ends the wait; a key then does
//   console_feeder <program> waiting-key  a key already waiting among them ends it at once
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

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return fail("usage: console_feeder <program> code-page|not-keys|waiting-key");
    if (std::wcscmp(argv[2], L"code-page") == 0) {
        std::printf("code page %u\n", GetConsoleOutputCP());
        return 0;
    }
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        return fail("no console input");
    FlushConsoleInputBuffer(input);

    bool waiting_key = std::wcscmp(argv[2], L"waiting-key") == 0;
    std::vector<INPUT_RECORD> records = not_keys();
    if (waiting_key)
        records.push_back(key('K', L'k', true));
    if (!feed(input, records))
        return fail("cannot write console input");

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return fail("cannot start the program");

    if (!waiting_key) {
        if (WaitForSingleObject(process.hProcess, 3000) != WAIT_TIMEOUT)
            return fail("the wait ended without a key");
        if (!feed(input, {key('X', L'x', true), key('X', L'x', false)}))
            return fail("cannot write the key");
    }
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
        return fail("a key did not end the wait");
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    if (status != 0)
        return fail("the program failed");
    std::printf("\nfeeder: ok\n");
    return 0;
}
