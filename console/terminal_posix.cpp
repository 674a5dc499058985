// SPDX-License-Identifier: MIT
// The controlling terminal's primitives: its character set, its modes and their one way
// back, reading its input and writing to it.
#include "console/terminal_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/console_choice.h"

namespace {

// The terminal's state: its descriptor, the settings it had, and the mode set now.
struct terminal_state {
    int descriptor = -1;
    termios saved;
    volatile sig_atomic_t mode = int(terminal_mode::saved);
};
terminal_state terminal;

// The flags the key mode clears:
//   ECHO    typed keys are not shown
//   ICANON  no line mode: each key can be read at once
//   ISIG    Ctrl-C, Ctrl-\ and Ctrl-Z are keys, not signals
//   IEXTEN  Ctrl-V and the like are keys too
termios settings_for(terminal_mode mode)
{
    termios settings = terminal.saved;
    if (mode == terminal_mode::key) {
        settings.c_lflag &= ~tcflag_t(ECHO | ICANON | ISIG | IEXTEN);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
    }
    return settings;
}

// Only the foreground may set the terminal's modes; from the background the system would
// stop the program for trying. Safe in a signal handler, as everything below that a handler
// calls: tcgetpgrp and tcsetattr are async-signal-safe, and the settings are made on the
// stack from the saved ones.
bool in_foreground()
{
    return tcgetpgrp(terminal.descriptor) == getpgrp();
}

void apply(terminal_mode mode)
{
    termios settings = settings_for(mode);
    tcsetattr(terminal.descriptor, TCSANOW, &settings);
}

// The one way back to the settings the program found; safe to run twice.
void restore_terminal()
{
    if (terminal.mode != int(terminal_mode::saved) && in_foreground())
        tcsetattr(terminal.descriptor, TCSANOW, &terminal.saved);
}

const int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void set_handler(int signal_number, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// The signal's own action again, let through at once: it is blocked while its handler
// runs, and raised while blocked it would only wait for the handler to return.
void raise_as_if_unhandled(int signal_number)
{
    set_handler(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal_number);
}

// Restore, then let the signal do what it would have done: end the program.
void restore_and_reraise(int signal_number)
{
    restore_terminal();
    raise_as_if_unhandled(signal_number);
}

// Whether a program in the background that sets the terminal's mode is stopped for it
// (SIGTTOU), as it is where that signal has its own action and is not blocked. Where it is
// ignored or blocked, the system would set the mode under the shell's feet.
bool background_set_stops()
{
    struct sigaction action;
    sigset_t blocked;
    if (sigaction(SIGTTOU, nullptr, &action) != 0 || sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0)
        return false;
    return action.sa_handler == SIG_DFL && !sigismember(&blocked, SIGTTOU);
}

// The mode the program had set. In the background, setting it stops the program until it is
// continued in the foreground, where the set is made: so the wait is in its mode whenever it
// is in the foreground again, also where it was continued in the background (bg) and the
// shell's fg sends no SIGCONT to a job that runs. A program whose set would not stop it
// leaves the terminal alone in the background.
void reapply_mode()
{
    if (terminal.mode != int(terminal_mode::saved) && (in_foreground() || background_set_stops()))
        apply(terminal_mode(int(terminal.mode)));
}

// Stopped: the shell gets the terminal as the program found it. The stop is taken by the
// time raise returns, so none is left pending when the handler goes back in its place; then
// the mode comes back, also where the system discarded the stop (a process group with no
// shell to return to).
void on_stop(int signal_number)
{
    int saved_errno = errno;
    restore_terminal();
    raise_as_if_unhandled(signal_number);
    set_handler(signal_number, on_stop);
    reapply_mode();
    errno = saved_errno;
}

// Continued, by fg or after any stop.
void on_continue(int)
{
    int saved_errno = errno;
    reapply_mode();
    errno = saved_errno;
}

// A handler in place of the signal's action, unless the user chose to ignore it (nohup,
// for one): it stays ignored.
void handle(int signal_number, void (*handler)(int))
{
    struct sigaction previous;
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN)
        set_handler(signal_number, handler);
}

int read_now(int timeout)
{
    pollfd waiting = {terminal.descriptor, POLLIN, 0};
    int ready;
    do
        ready = poll(&waiting, 1, timeout);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return -1;
    unsigned char byte;
    ssize_t got;
    do
        got = read(terminal.descriptor, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

}  // namespace

const terminal_charset& find_terminal_charset()
{
    static terminal_charset found = [] {
        terminal_charset charset = {};
        const char* locale = std::setlocale(LC_CTYPE, "");
        charset.loaded = locale != nullptr;
        if (charset.loaded) {
            charset.plain = std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
            std::snprintf(charset.name, sizeof charset.name, "%s", nl_langinfo(CODESET));
        } else {
            // LC_ALL=zh_CN.GBK on a system that never generated that locale still says what
            // the terminal speaks.
            const char* locale_name =
                character_locale_name(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
            charset_of_locale_name(locale_name, charset.name, sizeof charset.name);
        }
        return charset;
    }();
    return found;
}

bool terminal_character_incomplete(const unsigned char* bytes, std::size_t count)
{
    const terminal_charset& charset = find_terminal_charset();
    if (charset.loaded && !charset.plain) {
        std::mbstate_t state = {};
        return std::mbrlen(reinterpret_cast<const char*>(bytes), count, &state) == std::size_t(-2);
    }
    unsigned char first = bytes[0];
    if (gbk_charset(charset.name)) {
        // A locale named for GBK that was never generated: a lead byte takes a second byte,
        // and a second byte that is a digit makes a GB18030 character of four.
        if (first < 0x81 || first == 0xFF)
            return false;
        if (count == 1)
            return true;
        return bytes[1] >= 0x30 && bytes[1] <= 0x39 && count < 4;
    }
    // UTF-8, which a C or POSIX locale counts as.
    std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return count < length;
}

bool terminal_open()
{
    if (terminal.descriptor >= 0)
        return true;
    int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    if (tcgetattr(descriptor, &terminal.saved) != 0) {
        close(descriptor);
        return false;
    }
    terminal.descriptor = descriptor;
    std::atexit(restore_terminal);
    for (int signal_number : ENDING_SIGNALS)
        handle(signal_number, restore_and_reraise);
    handle(SIGTSTP, on_stop);
    handle(SIGCONT, on_continue);
    return true;
}

bool terminal_is(int descriptor)
{
    // /dev/tty stands for the controlling terminal by a device number of its own, so the
    // numbers cannot tell; but only the controlling terminal tells its foreground.
    return terminal.descriptor >= 0 && isatty(descriptor) && tcgetpgrp(descriptor) != -1;
}

void terminal_set_mode(terminal_mode mode)
{
    if (terminal.descriptor < 0)
        return;
    terminal.mode = int(mode);
    if (mode == terminal_mode::saved)
        tcsetattr(terminal.descriptor, TCSANOW, &terminal.saved);
    else
        apply(mode);
}

int terminal_read_byte(int timeout)
{
    return read_now(timeout);
}

int terminal_read_byte_in_time(int timeout)
{
    pollfd waiting = {terminal.descriptor, POLLIN, 0};
    if (poll(&waiting, 1, 0) > 0)
        return read_now(0);
    auto start = std::chrono::steady_clock::now();
    int ready;
    do
        ready = poll(&waiting, 1, timeout);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0 || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeout))
        return -1;
    return read_now(0);
}

void terminal_write(const char* bytes, std::size_t size)
{
    while (terminal.descriptor >= 0 && size > 0) {
        ssize_t written = write(terminal.descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= std::size_t(written);
    }
}
