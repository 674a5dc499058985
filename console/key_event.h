// SPDX-License-Identifier: MIT
// Which console key events end the key wait, decided on a small description of the event
// so that the rule is the same, and tested the same, on every platform.
#pragma once

#include <cstdint>

struct key_event {
    bool pressed;            // a key going down (or repeating), not a release
    uint16_t virtual_key;    // the Windows virtual-key code
    uint32_t character;      // the character the key yields, 0 for none
};

// A key press that yields a character, or Escape, a function, cursor or editing key, ends
// the wait; a modifier or lock key alone, or any other key without a character, does not.
bool key_ends_wait(const key_event& event);
