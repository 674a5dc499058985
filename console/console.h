// SPDX-License-Identifier: MIT
// The console, the one seam between the platforms: the texts in the console's encoding, the
// status line of a long search, and the key wait at the end. Each platform implements it in
// files of its own (output, status line, key wait); the build picks them.
#pragma once

// Writes a text of GBK bytes to standard output and makes it visible at once. Redirected
// output gets the GBK bytes as they are; a terminal gets them in its own encoding.
void console_write(const char* gbk_text);

// The same on standard error, in the encoding of where standard error goes.
void console_write_error(const char* gbk_text);

// From now on, keys typed on the terminal are kept for the key wait and not echoed.
void keep_typed_keys();

// Waits for one key press on the console itself, not on standard input, and discards it.
// Returns at once when there is no console to read from.
void wait_for_key();

// Whether the console closes when the program ends: on Windows, a console made for the
// program alone, as a double-click makes it. Never on a terminal, nor for redirected output.
bool console_closes_at_exit();

// The status line of a long search, on standard error behind the start message: how many
// columns the window has, or 0 when standard error is not a console that can show one.
// Read again where the window may have changed its size.
int status_columns();

// The column, counted from 0, at which the status line would begin: where the cursor stands
// behind the start message; -1 when the console cannot say.
int status_start_column();

// Shows a text of GBK bytes as the status line, in place of the one shown before.
void status_show(const char* gbk_text);

// Erases the status line, if one was shown, and leaves the cursor where it began.
void status_clear();
