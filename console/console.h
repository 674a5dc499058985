// SPDX-License-Identifier: MIT
// The console, the one seam between the platforms: the texts in the console's encoding and
// the key wait at the end. Each platform implements it in files of its own (the standard
// streams, output, key wait); the build picks them.
#pragma once

// Puts a null device on each of standard input, output and error that is closed at start,
// so that no file or terminal the program opens later takes its place. The first call of a
// run, before anything is opened.
void fill_closed_standard_streams();

// Writes a text of GBK bytes to standard output and makes it visible at once. Redirected
// output gets the GBK bytes as they are; a terminal gets them in its own encoding.
void console_write(const char* gbk_text);

// The same on standard error, in the encoding of where standard error goes.
void console_write_error(const char* gbk_text);

// Where standard output is a console (a terminal), a line end on it, so that what comes after
// the program (the shell's prompt) starts on a line of its own; redirected output gets
// nothing.
void console_end_line();

// Writes the prompt to standard output, and to the console itself too where standard output
// goes elsewhere, so that nobody waits without being told; then waits for one key press on
// the console itself, not on standard input, and discards it, and moves the console's cursor
// to a new line, as a console's pause does. Returns at once when there is no console to read
// from.
void wait_for_key(const char* gbk_prompt);

// Whether the console closes when the program ends: on Windows, a console made for the
// program alone, as a double-click makes it. Never on a terminal, nor for redirected output.
bool console_closes_at_exit();
