// SPDX-License-Identifier: MIT
// The status line on a POSIX terminal: drawn behind the start message with the terminal's
// save-cursor and erase sequences, on standard error.
#include "console/console.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console_output_posix.h"
#include "console/terminal_posix.h"

namespace {

// Save the cursor; go back to it and erase everything after it.
constexpr char SAVE_CURSOR[] = "\x1b" "7";
constexpr char BACK_AND_ERASE[] = "\x1b" "8" "\x1b[J";

bool placed = false;
int columns = -1;

int read_columns()
{
    winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// Whether standard error is the controlling terminal, whose cursor can be asked for: a
// terminal whose session is this program's.
bool error_is_the_terminal()
{
    return isatty(STDERR_FILENO) && tcgetsid(STDERR_FILENO) == getsid(0) && terminal_open();
}

}  // namespace

int status_columns()
{
    const char* terminal = std::getenv("TERM");
    if (!isatty(STDERR_FILENO) || !terminal || !*terminal || std::strcmp(terminal, "dumb") == 0)
        return 0;
    // Read again after the window has changed its size, and only then.
    if (columns < 0 || terminal_resized())
        columns = read_columns();
    return columns;
}

int status_start_column()
{
    static int column = error_is_the_terminal() ? terminal_cursor_column() : -1;
    return column;
}

void status_show(const char* gbk_text)
{
    // The first text saves the cursor behind the start message; each later one goes back
    // there and erases what stood after it. The caller shows no text that would wrap, so
    // the saved place never scrolls away.
    char line[256];
    std::snprintf(line, sizeof line, "%s%s", placed ? BACK_AND_ERASE : SAVE_CURSOR, gbk_text);
    placed = true;
    write_converted(stderr, line);
}

void status_clear()
{
    if (placed)
        write_converted(stderr, BACK_AND_ERASE);
}
