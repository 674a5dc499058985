// The console on POSIX systems: GBK or UTF-8 output, and a key wait on the controlling
// terminal that leaves the terminal as it found it, however the program ends.
#include "console.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How long the rest of a key's byte sequence may take to arrive, in milliseconds.
constexpr int SEQUENCE_TIMEOUT = 100;

bool gbk_charset(const char* name)
{
    static const char* const names[] = {"GBK", "GB2312", "GB18030", "CP936"};
    for (const char* gbk : names) {
        if (strcasecmp(name, gbk) == 0)
            return true;
    }
    return false;
}

// Converts the texts to UTF-8 when they go to a terminal whose locale is not a GBK one; a
// C or POSIX locale counts as UTF-8, as modern terminals are.
iconv_t choose_converter(int descriptor)
{
    if (!isatty(descriptor))
        return iconv_t(-1);
    // Only the character type: numbers must keep printing with a ".".
    std::setlocale(LC_CTYPE, "");
    if (gbk_charset(nl_langinfo(CODESET)))
        return iconv_t(-1);
    return iconv_open("UTF-8", "GBK");
}

void write_bytes(std::FILE* stream, const char* bytes, std::size_t size)
{
    std::fwrite(bytes, 1, size, stream);
    std::fflush(stream);
}

void write_text(std::FILE* stream, iconv_t converter, const char* gbk_text)
{
    std::size_t size = std::strlen(gbk_text);
    if (converter == iconv_t(-1)) {
        write_bytes(stream, gbk_text, size);
        return;
    }
    char utf8[2048];
    char* in = const_cast<char*>(gbk_text);
    std::size_t in_left = size;
    char* out = utf8;
    std::size_t out_left = sizeof utf8;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &in_left, &out, &out_left) == std::size_t(-1))
        write_bytes(stream, gbk_text, size);
    else
        write_bytes(stream, utf8, out - utf8);
}

int tty = -1;
termios saved_mode;
volatile sig_atomic_t mode_changed = 0;

const int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction previous_actions[sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]];
bool handled[sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]];

// The one way back to the saved settings; safe to run twice and from a signal handler.
void restore_terminal()
{
    if (mode_changed) {
        tcsetattr(tty, TCSANOW, &saved_mode);
        mode_changed = 0;
    }
}

void restore_and_reraise(int signal_number)
{
    restore_terminal();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void catch_ending_signals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = restore_and_reraise;
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++k) {
        sigaction(ENDING_SIGNALS[k], nullptr, &previous_actions[k]);
        // A signal the user chose to ignore (nohup, for one) stays ignored.
        handled[k] = previous_actions[k].sa_handler != SIG_IGN;
        if (handled[k])
            sigaction(ENDING_SIGNALS[k], &action, nullptr);
    }
}

void release_ending_signals()
{
    for (std::size_t k = 0; k < sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]; ++k) {
        if (handled[k])
            sigaction(ENDING_SIGNALS[k], &previous_actions[k], nullptr);
    }
}

// One byte from the terminal, or -1 when none came within the timeout (-1 waits for ever),
// or the terminal has gone.
int read_byte(int timeout)
{
    pollfd waiting = {tty, POLLIN, 0};
    int ready;
    do
        ready = poll(&waiting, 1, timeout);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return -1;
    unsigned char byte;
    ssize_t got;
    do
        got = read(tty, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

// The rest of what one key sends after its first byte, so that none of it reaches the shell.
void read_rest_of_key(int first)
{
    if (first == 0x1B) {
        int c = read_byte(SEQUENCE_TIMEOUT);
        if (c == '[') {
            c = read_byte(SEQUENCE_TIMEOUT);
            if (c == '[') {
                // The Linux console's F1 to F5: ESC [ [ letter.
                read_byte(SEQUENCE_TIMEOUT);
                return;
            }
            // Parameters and intermediates up to the final byte.
            while (c >= 0 && !(c >= 0x40 && c <= 0x7E))
                c = read_byte(SEQUENCE_TIMEOUT);
        } else if (c == 'O') {
            read_byte(SEQUENCE_TIMEOUT);
        }
        // Anything else came with Alt, or Escape was pressed alone.
        return;
    }
    // A character of several bytes in a UTF-8 terminal.
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    for (; more > 0; --more) {
        if (read_byte(SEQUENCE_TIMEOUT) < 0)
            return;
    }
}

// A reader of the output that has gone must not end the run before the result file is
// written: a write to its pipe then fails like any other, and is passed over.
iconv_t prepare_output()
{
    signal(SIGPIPE, SIG_IGN);
    return choose_converter(STDOUT_FILENO);
}

}  // namespace

void console_write(const char* gbk_text)
{
    static iconv_t converter = prepare_output();
    write_text(stdout, converter, gbk_text);
}

int status_columns()
{
    const char* terminal = std::getenv("TERM");
    if (!isatty(STDERR_FILENO) || !terminal || !*terminal || std::strcmp(terminal, "dumb") == 0)
        return 0;
    winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void status_write(const char* gbk_text)
{
    static iconv_t converter = choose_converter(STDERR_FILENO);
    write_text(stderr, converter, gbk_text);
}

void wait_for_key()
{
    std::fflush(stdout);
    tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return;
    if (tcgetattr(tty, &saved_mode) != 0) {
        close(tty);
        return;
    }
    static bool registered = false;
    if (!registered)
        registered = std::atexit(restore_terminal) == 0;
    catch_ending_signals();

    // Only what the wait needs: no echo, no line mode, Ctrl-C a key like any other. TCSANOW
    // keeps what was typed during the search, so such a key ends the wait at once.
    termios mode = saved_mode;
    mode.c_lflag &= ~(ECHO | ICANON | ISIG | IEXTEN);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    mode_changed = 1;
    tcsetattr(tty, TCSANOW, &mode);

    int first = read_byte(-1);
    if (first >= 0)
        read_rest_of_key(first);

    restore_terminal();
    release_ending_signals();
    close(tty);
    tty = -1;
}
