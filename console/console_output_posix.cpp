// SPDX-License-Identifier: MIT
// The console's output on POSIX systems: the GBK texts as they are where output is
// redirected or the terminal speaks GBK, converted to UTF-8 on any other terminal.
#include "console/console.h"
#include "console/console_output_posix.h"

#include <iconv.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "console/console_choice.h"
#include "console/terminal_posix.h"

namespace {

// Converts the texts to UTF-8 when they go to a terminal that does not speak GBK.
iconv_t converter_for(bool terminal)
{
    if (posix_output_form(terminal, find_terminal_charset().name) != output_form::utf8)
        return iconv_t(-1);
    return iconv_open("UTF-8", "GBK");
}

// A reader of the output that has gone must not end the run before the result file is
// written: a write to its pipe then fails like any other, and is passed over.
iconv_t prepare_output()
{
    signal(SIGPIPE, SIG_IGN);
    return converter_for(isatty(STDOUT_FILENO));
}

// A text as it goes out through a converter: the GBK bytes themselves where there is none,
// or where the text cannot be converted.
struct converted_text {
    char utf8[2048];
    const char* bytes;
    std::size_t size;
};

void convert(iconv_t converter, const char* gbk_text, converted_text& out)
{
    out.bytes = gbk_text;
    out.size = std::strlen(gbk_text);
    if (converter == iconv_t(-1))
        return;
    char* in = const_cast<char*>(gbk_text);
    std::size_t in_left = out.size;
    char* to = out.utf8;
    std::size_t out_left = sizeof out.utf8;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &in_left, &to, &out_left) != std::size_t(-1)) {
        out.bytes = out.utf8;
        out.size = std::size_t(to - out.utf8);
    }
}

}  // namespace

void write_converted(std::FILE* stream, const char* gbk_text)
{
    // Each stream in the encoding of where it goes: the error may stand on a terminal while
    // the report goes to a file.
    static iconv_t to_output = prepare_output();
    static iconv_t to_error = converter_for(isatty(STDERR_FILENO));
    static converted_text text;
    convert(stream == stdout ? to_output : to_error, gbk_text, text);
    std::fwrite(text.bytes, 1, text.size, stream);
    std::fflush(stream);
}

void show_on_terminal(const char* gbk_text)
{
    static iconv_t to_terminal = converter_for(true);
    static converted_text text;
    convert(to_terminal, gbk_text, text);
    terminal_write(text.bytes, text.size);
}

void console_write(const char* gbk_text)
{
    write_converted(stdout, gbk_text);
}

void console_write_error(const char* gbk_text)
{
    std::fflush(stdout);
    write_converted(stderr, gbk_text);
}

void console_end_line()
{
    if (isatty(STDOUT_FILENO))
        write_converted(stdout, "\n");
}

bool console_closes_at_exit()
{
    // A terminal stays open after the program.
    return false;
}
