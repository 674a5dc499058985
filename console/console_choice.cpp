// SPDX-License-Identifier: MIT
// The console's decisions, apart from the calls that make them happen.
#include "console/console_choice.h"

#include <cctype>
#include <cstring>

namespace {

// Compares two names without regard to case, for gbk_charset, whose answer lets posix_output_form
// leave a terminal's text unconverted.
bool same_name(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // The loop stops at the shorter name's end, so "GBK" and "GBK2" differ here: one holds the
    // terminator, the other '2'.
    return *a == *b;
}

}  // namespace

bool gbk_charset(const char* name)
{
    static const char* const names[] = {"GBK", "GB2312", "GB18030", "CP936"};
    for (const char* gbk : names) {
        if (same_name(name, gbk))
            return true;
    }
    return false;
}

void charset_of_locale_name(const char* locale_name, char* charset, std::size_t size)
{
    std::size_t length = 0;
    const char* dot = std::strchr(locale_name, '.');
    if (dot) {
        const char* start = dot + 1;
        const char* modifier = std::strchr(start, '@');
        length = modifier ? std::size_t(modifier - start) : std::strlen(start);
    }
    // Cuts a long name to leave room for the terminator: with size 4, "GB2312" becomes "GB2". A
    // size of 0 would wrap around, so size must be at least 1.
    if (length >= size)
        length = size - 1;
    // Without a dot the length is 0 and dot is null, so the copy must be skipped.
    if (length > 0)
        std::memcpy(charset, dot + 1, length);
    charset[length] = '\0';
}

const char* character_locale_name(const char* lc_all, const char* lc_ctype, const char* lang)
{
    const char* names[] = {lc_all, lc_ctype, lang};
    for (const char* name : names) {
        // A variable set to an empty string counts as unset and the next one decides.
        if (name && *name)
            return name;
    }
    return "";
}

output_form posix_output_form(bool terminal, const char* charset)
{
    // A C or POSIX locale counts as UTF-8, as modern terminals are.
    if (!terminal || gbk_charset(charset))
        return output_form::gbk_bytes;
    return output_form::utf8;
}
