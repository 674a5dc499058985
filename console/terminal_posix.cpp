// SPDX-License-Identifier: MIT
// The controlling terminal's primitives: its character set, its modes and their one way
// back, reading its input, asking where the cursor is.
#include "console/terminal_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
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
    volatile sig_atomic_t resized = 0;
    // Input read while asking for the cursor that was no answer: keys, read again first.
    unsigned char early[16];
    std::size_t early_count = 0;
    std::size_t early_next = 0;
};
terminal_state terminal;

// The flags each mode clears:
//   ECHO    typed keys are not shown
//   ICANON  no line mode: each key can be read at once
//   ISIG    Ctrl-C, Ctrl-\ and Ctrl-Z are keys, not signals
//   IEXTEN  Ctrl-V and the like are keys too
termios settings_for(terminal_mode mode)
{
    termios settings = terminal.saved;
    if (mode == terminal_mode::quiet)
        settings.c_lflag &= ~tcflag_t(ECHO);
    if (mode == terminal_mode::key) {
        settings.c_lflag &= ~tcflag_t(ECHO | ICANON | ISIG | IEXTEN);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
    }
    return settings;
}

// Safe in a signal handler: tcsetattr is async-signal-safe, and the settings are made on
// the stack from the saved ones.
void apply(terminal_mode mode)
{
    termios settings = settings_for(mode);
    tcsetattr(terminal.descriptor, TCSANOW, &settings);
}

void restore_terminal()
{
    if (terminal.mode != int(terminal_mode::saved))
        tcsetattr(terminal.descriptor, TCSANOW, &terminal.saved);
}

const int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Restore, then let the signal do what it would have done.
void restore_and_reraise(int signal_number)
{
    restore_terminal();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Stopped: the shell gets the terminal as it was; continued: the mode is set again.
void on_stop(int)
{
    int saved_errno = errno;
    restore_terminal();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    signal(SIGTSTP, on_stop);
    errno = saved_errno;
}

void on_continue(int)
{
    int saved_errno = errno;
    if (terminal.mode != int(terminal_mode::saved))
        apply(terminal_mode(int(terminal.mode)));
    errno = saved_errno;
}

void on_resize(int)
{
    terminal.resized = 1;
}

void handle(int signal_number, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous;
    sigaction(signal_number, nullptr, &previous);
    // A signal the user chose to ignore (nohup, for one) stays ignored.
    if (previous.sa_handler != SIG_IGN)
        sigaction(signal_number, &action, nullptr);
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
    handle(SIGWINCH, on_resize);
    return true;
}

bool terminal_in_foreground()
{
    return terminal.descriptor >= 0 && tcgetpgrp(terminal.descriptor) == getpgrp();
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
    if (terminal.early_next < terminal.early_count)
        return terminal.early[terminal.early_next++];
    return read_now(timeout);
}

int terminal_read_byte_in_time(int timeout)
{
    if (terminal.early_next < terminal.early_count)
        return terminal.early[terminal.early_next++];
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

int terminal_cursor_column()
{
    int waiting = 0;
    if (terminal.descriptor < 0 || ioctl(terminal.descriptor, FIONREAD, &waiting) != 0 || waiting > 0)
        return -1;
    // The answer comes as input, ESC [ row ; column R, and needs no Enter to be read.
    terminal_mode before = terminal_mode(int(terminal.mode));
    termios asking = settings_for(terminal_mode::key);
    asking.c_lflag |= terminal.saved.c_lflag & ISIG;
    tcsetattr(terminal.descriptor, TCSANOW, &asking);
    static const char QUESTION[] = "\x1b[6n";
    ssize_t written;
    do
        written = write(terminal.descriptor, QUESTION, sizeof QUESTION - 1);
    while (written < 0 && errno == EINTR);

    char answer[32];
    std::size_t length = 0;
    int column = -1;
    for (int byte; column < 0 && (byte = read_now(100)) >= 0;) {
        if (length == 0 && byte != 0x1B) {
            // A key typed just now: kept for the key wait.
            if (terminal.early_count < sizeof terminal.early)
                terminal.early[terminal.early_count++] = static_cast<unsigned char>(byte);
            continue;
        }
        answer[length++] = char(byte);
        int row = 0, at = 0;
        if (byte == 'R') {
            answer[length] = '\0';
            if (std::sscanf(answer, "\x1b[%d;%dR", &row, &at) == 2 && at >= 1)
                column = at - 1;
            break;
        }
        if (length + 1 >= sizeof answer)
            break;
    }
    terminal_set_mode(before);
    return column;
}

bool terminal_resized()
{
    if (!terminal.resized)
        return false;
    terminal.resized = 0;
    return true;
}
