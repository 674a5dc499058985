// SPDX-License-Identifier: MIT
// The rule for the bytes of one key, alone: where each kind of key ends, so that the key
// wait reads it whole and nothing typed after it.
#include <gtest/gtest.h>

#include <string>

#include "console/key_bytes.h"

namespace {

// UTF-8, as a C or POSIX locale counts: a lead byte says how many bytes follow.
bool utf8_incomplete(const unsigned char* bytes, std::size_t count)
{
    std::size_t length = bytes[0] >= 0xF0 ? 4 : bytes[0] >= 0xE0 ? 3 : bytes[0] >= 0xC0 ? 2 : 1;
    return count < length;
}

// GBK: a byte from 0x81 leads a pair.
bool gbk_incomplete(const unsigned char* bytes, std::size_t count)
{
    return bytes[0] >= 0x81 && bytes[0] != 0xFF && count < 2;
}

// How many bytes the rule takes of the input before it says the key is whole; the bytes
// that came after "may go on" count only when they follow at once, as here.
std::size_t key_length(const std::string& input, character_incomplete incomplete)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    for (std::size_t count = 1; count <= input.size(); ++count) {
        if (key_progress(bytes, count, incomplete) == key_so_far::whole)
            return count;
    }
    return input.size();
}

TEST(key_bytes, each_key_ends_where_its_bytes_end)
{
    struct key_case {
        const char* name;
        std::string input;  // the key, then what was typed after it
        std::size_t length;
        character_incomplete incomplete = utf8_incomplete;
    };
    const key_case cases[] = {
        {"a letter", "xy", 1},
        {"Enter", "\ry", 1},
        {"a Chinese character in UTF-8", "\xe4\xb8\xady", 3},
        {"a four-byte character in UTF-8", "\xf0\x9f\x98\x80y", 4},
        {"a Chinese character in GBK", "\xb0\xa1y", 2, gbk_incomplete},
        {"an arrow", "\x1b[Ay", 3},
        {"F5, ending in a tilde", "\x1b[15~y", 5},
        {"Delete", "\x1b[3~y", 4},
        {"shift and page down", "\x1b[6;2~y", 6},
        {"F1 as SS3", "\x1bOPy", 3},
        {"F1 on the Linux console", "\x1b[[Ay", 4},
        {"Alt and a letter", "\x1b" "ay", 2},
        {"Alt and an accented letter", "\x1b\xc3\xa9y", 3},
        {"Alt and a Chinese character in GBK", "\x1b\xb0\xa1y", 3, gbk_incomplete},
        {"Alt and an arrow", "\x1b\x1b[Ay", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key_length(c.input, c.incomplete), c.length);
    }
}

TEST(key_bytes, escape_alone_may_go_on_and_a_begun_sequence_goes_on)
{
    const auto* escape = reinterpret_cast<const unsigned char*>("\x1b[1");
    EXPECT_EQ(key_progress(escape, 1, utf8_incomplete), key_so_far::may_go_on);
    EXPECT_EQ(key_progress(escape, 2, utf8_incomplete), key_so_far::goes_on);
    EXPECT_EQ(key_progress(escape, 3, utf8_incomplete), key_so_far::goes_on);
    const auto* lead = reinterpret_cast<const unsigned char*>("\xe4\xb8");
    EXPECT_EQ(key_progress(lead, 2, utf8_incomplete), key_so_far::goes_on);
}

}  // namespace
