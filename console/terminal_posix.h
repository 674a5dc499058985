// SPDX-License-Identifier: MIT
// The controlling terminal on POSIX systems, as a few primitives over one saved state: its
// character set, its modes (put back however the program ends, and around a stop), its
// input one byte at a time, and output straight to it. The key wait is built from these.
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

// Whether a descriptor is the controlling terminal itself, not a file, a pipe or another
// terminal.
bool terminal_is(int descriptor);

// The modes the program sets, each from the saved settings.
enum class terminal_mode {
    saved,  // as the program found it
    key,    // no echo, no line mode, Ctrl-C a key like any other: the key wait
};

// Sets a mode, TCSANOW so that what was typed stays. From the background the system stops
// the program first, until it is in the foreground again. The mode comes back after the
// program is stopped and continued (the shell puts its own modes on the terminal meanwhile):
// continued in the background, the program stops again until the shell's fg.
void terminal_set_mode(terminal_mode mode);

// One byte of input, or -1 when none came within the timeout in milliseconds (-1: for
// ever), or the terminal has gone.
int terminal_read_byte(int timeout);

// The same for a byte that counts only if it came within the timeout: one already waiting,
// or one that the wait saw come in time. A program that was kept from running while the
// byte came (a busy machine) cannot tell when it came, and leaves it unread.
int terminal_read_byte_in_time(int timeout);

// Writes bytes to the terminal as they are; a write that fails is passed over.
void terminal_write(const char* bytes, std::size_t size);
