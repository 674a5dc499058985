// SPDX-License-Identifier: MIT
// How many bytes one key sends, decided on the bytes read so far, so that the key wait reads
// a key whole and nothing typed after it. The same rule on every terminal, tested alone.
#pragma once

#include <cstddef>

// Whether the bytes so far are the start of a character that needs more bytes, in the
// terminal's own character set.
using character_incomplete = bool (*)(const unsigned char* bytes, std::size_t count);

enum class key_so_far {
    whole,         // the key is complete
    goes_on,       // it certainly has more bytes: a sequence or character begun
    may_go_on,     // Escape so far: alone, or the start of a sequence or of Alt with a key
};

// The state of one key after count bytes (count >= 1). A function, cursor or editing key
// sends Escape, then '[' and parameters up to a final byte (or the Linux console's '[' and
// a letter), or 'O' and a letter; Alt with a key sends Escape and that key's bytes.
key_so_far key_progress(const unsigned char* bytes, std::size_t count, character_incomplete incomplete);
