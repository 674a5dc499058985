// SPDX-License-Identifier: MIT
// The key wait on POSIX systems: one key read whole from the controlling terminal, in its
// own character set, with the terminal left as it was found however the program ends.
#include "console/console.h"

#include <unistd.h>

#include "console/console_output_posix.h"
#include "console/key_bytes.h"
#include "console/terminal_posix.h"

namespace {

// How long the rest of a sequence or character begun may take to arrive, in milliseconds.
constexpr int SEQUENCE_TIMEOUT = 100;

// How long after an Escape the bytes of a sequence may still come. A terminal sends a
// sequence in one go; a key typed by hand after Escape comes later and is not taken.
constexpr int ESCAPE_GRACE = 20;

}  // namespace

void wait_for_key(const char* gbk_prompt)
{
    console_write(gbk_prompt);
    // The key is read in the terminal's own character set, also when output is redirected.
    find_terminal_charset();
    if (!terminal_open())
        return;
    // Output that goes to a file or a pipe would leave the user before a silent terminal.
    if (!terminal_is(STDOUT_FILENO))
        show_on_terminal(gbk_prompt);
    terminal_set_mode(terminal_mode::key);

    unsigned char bytes[32];
    std::size_t count = 0;
    int byte = terminal_read_byte(-1);
    if (byte >= 0) {
        bytes[count++] = static_cast<unsigned char>(byte);
        for (;;) {
            key_so_far state = key_progress(bytes, count, terminal_character_incomplete);
            if (state == key_so_far::whole || count == sizeof bytes)
                break;
            byte = state == key_so_far::may_go_on ? terminal_read_byte_in_time(ESCAPE_GRACE)
                                                  : terminal_read_byte(SEQUENCE_TIMEOUT);
            if (byte < 0)
                break;
            bytes[count++] = static_cast<unsigned char>(byte);
        }
    }
    terminal_set_mode(terminal_mode::saved);
    // The shell's prompt on a line of its own, on the terminal alone: output that goes
    // elsewhere keeps its bytes.
    terminal_write("\n", 1);
}
