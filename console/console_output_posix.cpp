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
iconv_t choose_converter(int descriptor)
{
    if (posix_output_form(isatty(descriptor), find_terminal_charset().name) != output_form::utf8)
        return iconv_t(-1);
    return iconv_open("UTF-8", "GBK");
}

// A reader of the output that has gone must not end the run before the result file is
// written: a write to its pipe then fails like any other, and is passed over.
iconv_t prepare_output()
{
    signal(SIGPIPE, SIG_IGN);
    return choose_converter(STDOUT_FILENO);
}

void write_bytes(std::FILE* stream, const char* bytes, std::size_t size)
{
    std::fwrite(bytes, 1, size, stream);
    std::fflush(stream);
}

}  // namespace

void write_converted(std::FILE* stream, const char* gbk_text)
{
    // Each stream in the encoding of where it goes: the status line and the error may stand
    // on a terminal while the report goes to a file.
    static iconv_t to_output = prepare_output();
    static iconv_t to_error = choose_converter(STDERR_FILENO);
    iconv_t converter = stream == stdout ? to_output : to_error;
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
        write_bytes(stream, utf8, std::size_t(out - utf8));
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

bool console_closes_at_exit()
{
    // A terminal stays open after the program.
    return false;
}
