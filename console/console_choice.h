// SPDX-License-Identifier: MIT
// The decisions behind the console, as plain functions, so that every platform's build
// tests them the same way: which character set a terminal speaks and what the console
// texts become on their way to it.
#pragma once

#include <cstddef>

// True for the character sets whose terminals show the GBK texts as they are: GBK, GB2312,
// GB18030 and CP936, in any case.
bool gbk_charset(const char* name);

// The character set a locale name such as "zh_CN.GBK" or "zh_CN.gb18030@euro" names (the
// part after the dot), copied into charset; empty when the name names none ("C", "POSIX").
void charset_of_locale_name(const char* locale_name, char* charset, std::size_t size);

// The locale name that governs the character type, as the C library picks it: LC_ALL, else
// LC_CTYPE, else LANG, the first that is set and not empty; empty when none is.
const char* character_locale_name(const char* lc_all, const char* lc_ctype, const char* lang);

// What the console texts become on their way out.
enum class output_form {
    gbk_bytes,        // as they are: redirected output, or a terminal that speaks GBK
    utf8,             // converted to UTF-8: a terminal with any other character set
};

// On POSIX: by whether standard output is a terminal, and the character set it speaks.
output_form posix_output_form(bool terminal, const char* charset);
