// SPDX-License-Identifier: MIT
// The rule for the key that ends the wait.
#include "console/key_event.h"

namespace {

// Windows virtual-key codes, spelled out so that the rule builds on every platform.
constexpr uint16_t KEY_ESCAPE = 0x1B;
constexpr uint16_t KEY_PAGE_UP = 0x21;
constexpr uint16_t KEY_DOWN = 0x28;  // Page Up, Page Down, End, Home and the four arrows
constexpr uint16_t KEY_INSERT = 0x2D;
constexpr uint16_t KEY_DELETE = 0x2E;
constexpr uint16_t KEY_F1 = 0x70;
constexpr uint16_t KEY_F12 = 0x7B;

}  // namespace

bool key_ends_wait(const key_event& event)
{
    if (!event.pressed)
        return false;
    if (event.character != 0)
        return true;
    uint16_t key = event.virtual_key;
    // Some consoles give Escape no character of its own.
    return key == KEY_ESCAPE || (key >= KEY_PAGE_UP && key <= KEY_DOWN) || key == KEY_INSERT || key == KEY_DELETE ||
           (key >= KEY_F1 && key <= KEY_F12);
}
