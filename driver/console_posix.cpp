// The console on POSIX systems: GBK or UTF-8 output, and a key wait on the controlling
// terminal that leaves the terminal as it found it, however the program ends.
#include "console.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console_choice.h"

namespace {

// How long the rest of a key's byte sequence may take to arrive, in milliseconds.
constexpr int SEQUENCE_TIMEOUT = 100;

// The name the C library gives the character set of the C and POSIX locales.
constexpr char PLAIN_ASCII[] = "ANSI_X3.4-1968";

// The terminal's character set, found once: the locale's, for the character type only, so
// numbers keep printing with a ".".
struct terminal_charset {
    bool loaded;       // the locale could be loaded; its multibyte functions speak for it
    char name[64];     // its character set, or, where it could not be loaded, the one its name gives
};

const terminal_charset& find_terminal_charset()
{
    static terminal_charset found = [] {
        terminal_charset charset = {};
        charset.loaded = std::setlocale(LC_CTYPE, "") != nullptr;
        if (charset.loaded) {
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

// Converts the texts to UTF-8 when they go to a terminal that does not speak GBK.
iconv_t choose_converter(int descriptor)
{
    if (posix_output_form(isatty(descriptor), find_terminal_charset().name) != output_form::utf8)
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

// Save the cursor; go back to it and erase everything after it.
constexpr char SAVE_CURSOR[] = "\x1b" "7";
constexpr char BACK_AND_ERASE[] = "\x1b" "8" "\x1b[J";

bool status_placed = false;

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

// Whether the bytes read so far make one whole character of the terminal's character set,
// or the start of one that needs more.
bool character_incomplete(const unsigned char* bytes, std::size_t count)
{
    const terminal_charset& charset = find_terminal_charset();
    if (charset.loaded && std::strcmp(charset.name, PLAIN_ASCII) != 0) {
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

// The rest of what one key sends after its first byte, so that none of it reaches the shell
// and nothing typed after it is taken.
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
    // A character of several bytes, in the terminal's own character set.
    unsigned char bytes[MB_LEN_MAX] = {static_cast<unsigned char>(first)};
    std::size_t count = 1;
    while (count < sizeof bytes && character_incomplete(bytes, count)) {
        int c = read_byte(SEQUENCE_TIMEOUT);
        if (c < 0)
            return;
        bytes[count++] = static_cast<unsigned char>(c);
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

void status_show(const char* gbk_text)
{
    static iconv_t converter = choose_converter(STDERR_FILENO);
    // The first text saves the cursor behind the start message; each later one goes back
    // there and erases what stood after it. The caller shows no text that would wrap, so
    // the saved place never scrolls away.
    char line[256];
    std::snprintf(line, sizeof line, "%s%s", status_placed ? BACK_AND_ERASE : SAVE_CURSOR, gbk_text);
    status_placed = true;
    write_text(stderr, converter, line);
}

void status_clear()
{
    if (status_placed)
        write_bytes(stderr, BACK_AND_ERASE, std::strlen(BACK_AND_ERASE));
}

void wait_for_key()
{
    std::fflush(stdout);
    // The key is read in the terminal's own character set, also when output is redirected.
    find_terminal_charset();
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
