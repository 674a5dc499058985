// The console: the report's texts in the console's encoding, and the key wait at the end.
// One implementation file per platform; the build picks it.
#pragma once

// Writes a text of GBK bytes to standard output and makes it visible at once. Redirected
// output gets the GBK bytes as they are; a terminal gets them in its own encoding.
void console_write(const char* gbk_text);

// Waits for one key press on the console itself, not on standard input, and discards it.
// Returns at once when there is no console to read from.
void wait_for_key();

// The status line of a long search, on standard error behind the start message: how many
// columns it may take, or 0 when standard error is not a console that can show one.
int status_columns();

// Shows a text of GBK bytes as the status line, in place of the one shown before.
void status_show(const char* gbk_text);

// Erases the status line, if one was shown, and leaves the cursor where it began.
void status_clear();
