// SPDX-License-Identifier: MIT
// Which key events end the wait at the end of a run.
#include <gtest/gtest.h>

#include <string>

#include "console/key_event.h"

namespace {

// Checks key_ends_wait against a table of key events, each with the answer expected for it. The
// loop hands the rows over one by one, and no row depends on another. Together they pin three
// things: a release doesn't end the wait, a press that carries a character does, and a press
// without one does so only for certain key codes.
TEST(key_event, ends_the_wait_on_characters_and_function_cursor_and_editing_keys)
{
    struct event_case {
        std::string name;
        key_event event;
        bool ends;
    };
    // An event holds whether the key went down, its key code and its character. With character 0
    // the code decides: 0x7B still ends the wait, 0x7C, one higher, doesn't.
    const event_case cases[] = {
        {"a letter", {true, 0x41, 'a'}, true},
        {"Enter", {true, 0x0D, '\r'}, true},
        {"Escape", {true, 0x1B, 0x1B}, true},
        {"Escape without a character, as some consoles give it", {true, 0x1B, 0}, true},
        {"Space", {true, 0x20, ' '}, true},
        {"Ctrl-C as a character", {true, 0x43, 0x03}, true},
        {"a Chinese character from an input method", {true, 0xE5, 0x4E2D}, true},
        {"F1", {true, 0x70, 0}, true},
        {"F12", {true, 0x7B, 0}, true},
        {"left arrow", {true, 0x25, 0}, true},
        {"down arrow", {true, 0x28, 0}, true},
        {"Home", {true, 0x24, 0}, true},
        {"End", {true, 0x23, 0}, true},
        {"Page Up", {true, 0x21, 0}, true},
        {"Page Down", {true, 0x22, 0}, true},
        {"Insert", {true, 0x2D, 0}, true},
        {"Delete", {true, 0x2E, 0}, true},
        {"Shift alone", {true, 0x10, 0}, false},
        {"Ctrl alone", {true, 0x11, 0}, false},
        {"Alt alone", {true, 0x12, 0}, false},
        {"left Shift alone", {true, 0xA0, 0}, false},
        {"Caps Lock", {true, 0x14, 0}, false},
        {"Num Lock", {true, 0x90, 0}, false},
        {"Scroll Lock", {true, 0x91, 0}, false},
        {"keypad 5 with Num Lock off", {true, 0x0C, 0}, false},
        {"Pause", {true, 0x13, 0}, false},
        {"Windows key", {true, 0x5B, 0}, false},
        {"F13, beyond the function keys", {true, 0x7C, 0}, false},
        {"a letter released", {false, 0x41, 'a'}, false},
        {"F5 released", {false, 0x74, 0}, false},
    };
    for (const auto& c : cases) {
        // All rows share one check, so a failure needs the row's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key_ends_wait(c.event), c.ends);
    }
}

}  // namespace
