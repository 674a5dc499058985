// SPDX-License-Identifier: MIT
// What the console texts become on each kind of output, and which character set a locale
// name gives a terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/console_choice.h"

namespace {

// Checks three steps with plain arguments, so neither a real terminal nor the environment matters:
// which of three settings names the locale, which character set that name carries, and which form
// the output takes for that set. The form depends first on whether the output is a terminal.
// Redirected output is GBK bytes even under UTF-8, while a terminal gets GBK only for a set of
// that family, matched as a whole name in either case, and UTF-8 otherwise.
TEST(console_choice, posix_terminals_get_gbk_or_utf8_by_their_character_set)
{
    struct output_case {
        const char* name;
        bool terminal;
        const char* charset;
        output_form form;
    };
    const output_case cases[] = {
        {"GBK", true, "GBK", output_form::gbk_bytes},
        {"GB18030", true, "GB18030", output_form::gbk_bytes},
        {"GB2312", true, "GB2312", output_form::gbk_bytes},
        {"CP936", true, "CP936", output_form::gbk_bytes},
        {"gbk, from a locale name in lower case", true, "gbk", output_form::gbk_bytes},
        {"UTF-8", true, "UTF-8", output_form::utf8},
        {"the C locale", true, "ANSI_X3.4-1968", output_form::utf8},
        {"no character set named", true, "", output_form::utf8},
        {"Big5 is not GBK", true, "BIG5", output_form::utf8},
        {"GBK with a suffix is not GBK", true, "GBKX", output_form::utf8},
        {"redirected output under UTF-8", false, "UTF-8", output_form::gbk_bytes},
        {"redirected output under GBK", false, "GBK", output_form::gbk_bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(posix_output_form(c.terminal, c.charset), c.form);
    }
}

TEST(console_choice, a_locale_name_gives_its_character_set)
{
    struct name_case {
        const char* locale_name;
        const char* charset;
    };
    // The set is what stands between the dot and an "@", with its case kept, and is empty where
    // there is no dot.
    const name_case cases[] = {
        {"zh_CN.GBK", "GBK"},   {"zh_CN.gb18030", "gb18030"}, {"zh_CN.GB2312@pinyin", "GB2312"},
        {"zh_CN.UTF-8", "UTF-8"}, {"zh_CN", ""},                {"C", ""},
        {"POSIX", ""},           {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale_name);
        char charset[64];
        charset_of_locale_name(c.locale_name, charset, sizeof charset);
        EXPECT_EQ(std::string(charset), c.charset);
    }
    // Room for three characters and the closing NUL, so "GB18030" becomes "GB1".
    char tiny[4];
    charset_of_locale_name("zh_CN.GB18030", tiny, sizeof tiny);
    EXPECT_EQ(std::string(tiny), "GB1") << "a long name is cut to the buffer";
}

// The first argument that is neither null nor empty wins. With none left the result is an empty
// string and not null, which std::string could not be built from.
TEST(console_choice, the_character_type_follows_lc_all_then_lc_ctype_then_lang)
{
    EXPECT_EQ(std::string(character_locale_name("zh_CN.GBK", "zh_CN.UTF-8", "C")), "zh_CN.GBK");
    EXPECT_EQ(std::string(character_locale_name(nullptr, "zh_CN.GB18030", "zh_CN.UTF-8")), "zh_CN.GB18030");
    EXPECT_EQ(std::string(character_locale_name("", "", "zh_CN.GBK")), "zh_CN.GBK") << "empty counts as unset";
    EXPECT_EQ(std::string(character_locale_name(nullptr, nullptr, nullptr)), "");
}

}  // namespace
