// SPDX-License-Identifier: MIT
// The console under the locales its users have: GBK, GB18030, GB2312 and UTF-8 terminals,
// and locales named but never generated. The locales are made by the build into a folder
// of its own (TEST_LOCALES), which LOCPATH hands to the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_texts.h"
#include "terminal_run.h"

namespace {

const std::string LOCALES = "LOCPATH=" TEST_LOCALES;
// A folder with no locale in it: every locale named there fails to load.
const std::string NO_LOCALES = "LOCPATH=/nonexistent";
// Both clock readings in the same second, so the timing line is always the same.
const std::string SAME_SECOND[] = {FAKE_CLOCK_PRELOAD, "FAKE_CLOCK_GAP=0",
                                   "ASAN_OPTIONS=verify_asan_link_order=0"};

// The report of the unit square as a terminal receives it, each line end as CR LF: in GBK,
// and the same in UTF-8. After the key, the wait ends the line on the terminal.
const std::string GBK_REPORT = with_crlf(gbk_report(gbk::UNDER_ONE_SECOND, "4.000000", "00\n01\n03\n02\n"));
const std::string UTF8_REPORT = with_crlf(utf8_report(false, "4.000000", "00\n01\n03\n02\n"));
const std::string AFTER_THE_KEY = "\r\n";
const std::string GBK_PROMPT = gbk::PROMPT;
const std::string UTF8_PROMPT = utf8::PROMPT;

std::vector<std::string> with(std::vector<std::string> environment, const std::string& locpath)
{
    environment.push_back(locpath);
    for (const auto& entry : SAME_SECOND)
        environment.push_back(entry);
    return environment;
}

TEST(terminal_locale, the_report_comes_in_the_terminals_character_set)
{
    struct locale_case {
        const char* name;
        std::vector<std::string> environment;
        std::string report;
    };
    const locale_case cases[] = {
        {"LC_ALL names GBK", with({"LC_ALL=zh_CN.GBK"}, LOCALES), GBK_REPORT},
        {"LC_ALL names GB18030", with({"LC_ALL=zh_CN.GB18030"}, LOCALES), GBK_REPORT},
        {"LANG names GB2312", with({"LC_ALL=", "LANG=zh_CN.GB2312"}, LOCALES), GBK_REPORT},
        {"LC_CTYPE names GBK", with({"LC_ALL=", "LANG=zh_CN.UTF-8", "LC_CTYPE=zh_CN.GBK"}, LOCALES), GBK_REPORT},
        {"LC_ALL names UTF-8", with({"LC_ALL=zh_CN.UTF-8"}, LOCALES), UTF8_REPORT},
        {"LANG names UTF-8", with({"LC_ALL=", "LANG=zh_CN.UTF-8"}, LOCALES), UTF8_REPORT},
        {"LC_ALL outweighs LANG", with({"LC_ALL=zh_CN.UTF-8", "LANG=zh_CN.GBK"}, LOCALES), UTF8_REPORT},
        {"a GBK locale never generated", with({"LC_ALL=zh_CN.GBK"}, NO_LOCALES), GBK_REPORT},
        {"a GB18030 locale never generated, in LANG", with({"LC_ALL=", "LANG=zh_CN.gb18030"}, NO_LOCALES),
         GBK_REPORT},
        {"a UTF-8 locale never generated", with({"LC_ALL=zh_CN.UTF-8"}, NO_LOCALES), UTF8_REPORT},
        {"the C locale counts as UTF-8", with({"LC_ALL=C"}, NO_LOCALES), UTF8_REPORT},
        // The length keeps its point where the locale's numbers have a comma.
        {"a German locale, with decimal commas", with({"LC_ALL=de_DE.UTF-8"}, LOCALES), UTF8_REPORT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
        options.environment = c.environment;
        terminal_run run(options);
        ASSERT_TRUE(run.shows(c.report == GBK_REPORT ? GBK_PROMPT : UTF8_PROMPT)) << run.screen();
        run.type("x");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.screen(), c.report + AFTER_THE_KEY);
    }
}

// The longest report there is, converted whole: a length of 309 digits, from a city and 19
// others on one spot 8e307 away, and twenty cities in order. A text the conversion had no
// room for would reach the terminal as GBK bytes.
TEST(terminal_locale, the_longest_report_comes_in_utf8_on_a_utf8_terminal)
{
    std::string city_file = "0, 0\n";
    std::string order;
    for (int k = 1; k < 20; ++k)
        city_file += "8e307, 0\n";
    for (int k = 0; k < 20; ++k)
        order += std::string(1, char('0' + k / 10)) + char('0' + k % 10) + "\n";
    // 2 * 8e307, exactly.
    const std::string longest =
        "1599999999999999977649695616410332434720422694100218220039945717741370536427639015850375426276633706685820684"
        "8628247384629365076560403365338041523792984635217169106663503000285710463761717034143426597225713802752017632"
        "2712852864297543325003016991155218743815378766749154225070877620513952042826684000337133568.000000";
    for (const char* locale : {"LC_ALL=zh_CN.UTF-8", "LC_ALL=C.UTF-8"}) {
        SCOPED_TRACE(locale);
        terminal_options options;
        options.city_file = city_file;
        options.environment = with({locale}, LOCALES);
        terminal_run run(options);
        ASSERT_TRUE(run.shows(UTF8_PROMPT)) << run.screen();
        run.type("x");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.screen(), with_crlf(utf8_report(false, longest, order)) + AFTER_THE_KEY);
    }
}

// With the report in a file, the terminal shows the prompt alone, in its own character set;
// the file gets the GBK bytes whatever the terminal speaks.
TEST(terminal_locale, with_the_report_in_a_file_the_prompt_comes_in_the_terminals_character_set)
{
    struct locale_case {
        const char* name;
        std::vector<std::string> environment;
        std::string prompt;
    };
    const locale_case cases[] = {
        {"a GBK terminal", with({"LC_ALL=zh_CN.GBK"}, LOCALES), GBK_PROMPT},
        {"a GB18030 terminal", with({"LC_ALL=zh_CN.GB18030"}, LOCALES), GBK_PROMPT},
        {"a UTF-8 terminal", with({"LC_ALL=zh_CN.UTF-8"}, LOCALES), UTF8_PROMPT},
        {"a GBK locale never generated", with({"LC_ALL=zh_CN.GBK"}, NO_LOCALES), GBK_PROMPT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
        options.environment = c.environment;
        options.output_file = "report.txt";
        terminal_run run(options);
        ASSERT_TRUE(run.shows(c.prompt)) << run.screen();
        run.type("x");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.screen(), c.prompt + AFTER_THE_KEY);
        EXPECT_EQ(run.folder().read("report.txt"), gbk_report(gbk::UNDER_ONE_SECOND, "4.000000", "00\n01\n03\n02\n"));
    }
}

TEST(terminal_locale, a_key_is_read_whole_and_the_next_one_stays_for_the_shell)
{
    struct key_case {
        const char* name;
        std::vector<std::string> environment;
        std::string key;
        bool utf8 = false;  // the terminal speaks UTF-8, not GBK
    };
    const key_case cases[] = {
        {"啊 on a GBK terminal", with({"LC_ALL=zh_CN.GBK"}, LOCALES), "\xb0\xa1"},
        {"a full-width comma on a GBK terminal", with({"LC_ALL=zh_CN.GBK"}, LOCALES), "\xa3\xac"},
        {"鑫, a lead byte above E0, on a GBK terminal", with({"LC_ALL=zh_CN.GBK"}, LOCALES), "\xf6\xce"},
        {"按 on a GB2312 terminal", with({"LC_ALL=zh_CN.GB2312"}, LOCALES), "\xb0\xb4"},
        {"啊 on a GB18030 terminal", with({"LC_ALL=zh_CN.GB18030"}, LOCALES), "\xb0\xa1"},
        {"a four-byte character on a GB18030 terminal", with({"LC_ALL=zh_CN.GB18030"}, LOCALES),
         "\x94\x39\xfc\x36"},
        {"鑫 on a GBK terminal never generated", with({"LC_ALL=zh_CN.GBK"}, NO_LOCALES), "\xf6\xce"},
        {"a four-byte character, GB18030 never generated", with({"LC_ALL=zh_CN.GB18030"}, NO_LOCALES),
         "\x94\x39\xfc\x36"},
        {"中 on a UTF-8 terminal", with({"LC_ALL=zh_CN.UTF-8"}, LOCALES), "\xe4\xb8\xad", true},
        {"a four-byte emoji on a UTF-8 terminal", with({"LC_ALL=zh_CN.UTF-8"}, LOCALES), "\xf0\x9f\x98\x80", true},
        {"a four-byte emoji in the C locale", with({"LC_ALL=C"}, NO_LOCALES), "\xf0\x9f\x98\x80", true},
        {"Alt and 啊 on a GBK terminal", with({"LC_ALL=zh_CN.GBK"}, LOCALES), "\x1b\xb0\xa1"},
        {"Alt and a four-byte character on a GB18030 terminal", with({"LC_ALL=zh_CN.GB18030"}, LOCALES),
         "\x1b\x94\x39\xfc\x36"},
        {"Alt and 啊 on a UTF-8 terminal", with({"LC_ALL=zh_CN.UTF-8"}, LOCALES), "\x1b\xe5\x95\x8a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
        options.environment = c.environment;
        terminal_run run(options);
        ASSERT_TRUE(run.shows(c.utf8 ? UTF8_PROMPT : GBK_PROMPT)) << run.screen();
        // The key and the next one arrive together, as from a fast typist or a paste.
        run.type(c.key + "y");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.left_unread(), 1) << "the key must be read whole, and the y left";
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

}  // namespace
