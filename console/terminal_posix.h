// SPDX-License-Identifier: MIT
// The controlling terminal on POSIX systems, as a few primitives over one saved state: its
// character set, its modes (put back however the program ends), and its input, one byte
// at a time. The key wait and the status line are built from these.
#pragma once

#include <cstddef>

// The terminal's character set, found once: the locale's, for the character type only, so
// numbers keep printing with a ".".
struct terminal_charset {
    bool loaded;         // the locale could be loaded; its multibyte functions speak for it
    bool plain;          // the C or POSIX locale, which counts as UTF-8
    char name[64];       // its character set, or, where it could not be loaded, the one its name gives
};
const terminal_charset& find_terminal_charset();

// Whether bytes are the start of a character of the terminal's character set that needs more.
bool terminal_character_incomplete(const unsigned char* bytes, std::size_t count);

// Opens the controlling terminal once and saves its settings, to be put back at exit, on the
// signals that end a program, and before the program stops. False when there is none.
bool terminal_open();

// Whether the program runs in the terminal's foreground, where it may set its modes.
bool terminal_in_foreground();

// The modes the program sets, each from the saved settings.
enum class terminal_mode {
    saved,  // as the program found it
    quiet,  // no echo, so that keys typed during the search keep the screen as it is
    key,    // no echo, no line mode, Ctrl-C a key like any other: the key wait
};

// Sets a mode, TCSANOW so that what was typed stays; it comes back after the program is
// stopped and continued (the shell puts its own modes on the terminal meanwhile).
void terminal_set_mode(terminal_mode mode);

// One byte of input, or -1 when none came within the timeout in milliseconds (-1: for
// ever), or the terminal has gone.
int terminal_read_byte(int timeout);

// The same for a byte that counts only if it came within the timeout: one already waiting,
// or one that the wait saw come in time. A program that was kept from running while the
// byte came (a busy machine) cannot tell when it came, and leaves it unread.
int terminal_read_byte_in_time(int timeout);

// The column the cursor stands in, counted from 0, as the terminal reports it; -1 when it
// does not answer at once, or keys wait to be read (asking would mix the answer in them).
int terminal_cursor_column();

// True once since the last call when the terminal's window has changed its size.
bool terminal_resized();
