// SPDX-License-Identifier: MIT
// The rule for the bytes of one key.
#include "console/key_bytes.h"

namespace {

constexpr unsigned char ESCAPE = 0x1B;

bool final_byte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

key_so_far key_progress(const unsigned char* bytes, std::size_t count, character_incomplete incomplete)
{
    if (bytes[0] != ESCAPE)
        return incomplete(bytes, count) ? key_so_far::goes_on : key_so_far::whole;
    if (count == 1)
        return key_so_far::may_go_on;
    unsigned char second = bytes[1];
    if (second == '[') {
        // ESC [ [ and a letter: the Linux console's F1 to F5.
        if (count >= 3 && bytes[2] == '[')
            return count >= 4 ? key_so_far::whole : key_so_far::goes_on;
        // Parameters and intermediates up to the final byte, which ends the sequence.
        return count >= 3 && final_byte(bytes[count - 1]) ? key_so_far::whole : key_so_far::goes_on;
    }
    if (second == 'O')
        return count >= 3 ? key_so_far::whole : key_so_far::goes_on;
    // Alt and a key: the key's own bytes behind the Escape, Escape and a sequence included.
    return key_progress(bytes + 1, count - 1, incomplete);
}
