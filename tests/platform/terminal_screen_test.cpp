// SPDX-License-Identifier: MIT
// What a run puts on its terminal: the report and the key prompt, and nothing else, nor any
// question to the terminal; and where the report goes elsewhere, the prompt alone, so that
// nobody waits before a silent screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "program_texts.h"
#include "terminal_run.h"
#include "twenty_cities.h"

namespace {

using namespace std::chrono_literals;

// The report of twenty cities alone on the screen, in UTF-8, line by line: the start
// message, the timing line (which may say seconds), an empty line, the length, the heading,
// the cities, the prompt, and the cursor on a new line after the key.
void expect_the_report_alone(const std::string& shown)
{
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "no control sequence, no question";
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = shown.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(shown.substr(at, end - at));
    lines.push_back(shown.substr(shown.rfind("\r\n") + 2));
    ASSERT_EQ(lines.size(), 5u + 20 + 2) << shown;
    EXPECT_EQ(lines[0], utf8::START);
    EXPECT_EQ(lines[1].rfind(utf8::ELAPSED, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind(utf8::LENGTH, 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], utf8::ORDER);
    for (int k = 0; k < 20; ++k)
        EXPECT_TRUE(lines[5 + k].size() == 2 && std::isdigit(lines[5 + k][0]) && std::isdigit(lines[5 + k][1]))
            << lines[5 + k];
    EXPECT_EQ(lines[25], utf8::PROMPT);
    EXPECT_EQ(lines.back(), "");
}

TEST(terminal_screen, the_largest_search_shows_the_report_and_asks_the_terminal_nothing)
{
    struct search {
        const char* name;
        bool slowed;
    };
    // Slowed down, the search takes seconds, so that whatever was made for a long search
    // would show.
    const search searches[] = {{"twenty cities", false}, {"twenty cities, on a busy machine", true}};
    struct answering {
        const char* name;
        std::string answer;  // what the terminal sends late, if ever it is asked
    };
    const answering terminals[] = {
        {"a terminal that never answers", ""},
        {"a terminal that answers late", "\x1b[12;19R"},
        {"a terminal that answers with garbage", "\x1b[?1;2c#"},
    };
    for (const auto& searched : searches) {
        for (const auto& terminal : terminals) {
            SCOPED_TRACE(std::string(searched.name) + ", " + terminal.name);
            terminal_options options;
            options.city_file = TWENTY_CITIES;
            options.slowed = searched.slowed;
            options.environment = {"TERM=xterm"};
            options.late_cursor_answer = terminal.answer;
            terminal_run run(options);
            ASSERT_TRUE(run.waiting_for_key(120s)) << run.screen();
            // Long enough for a late answer to come in and be taken for the key.
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(run.still_running()) << "the wait ended without a key";
            run.type("x");
            EXPECT_TRUE(exited_normally(run.ended_with()));
            const std::string& shown = run.screen();
            if (searched.slowed) {
                expect_the_report_alone(shown);
            } else {
                EXPECT_EQ(shown,
                          either_second(shown, with_crlf(utf8_report(false, TWENTY_LENGTH, TWENTY_ORDER) + "\n"),
                                        with_crlf(utf8_report(true, TWENTY_LENGTH, TWENTY_ORDER) + "\n")));
            }
            EXPECT_EQ(run.left_unread(), 0);
            EXPECT_TRUE(run.mode_as_at_start());
        }
    }
}

TEST(terminal_screen, where_the_report_goes_elsewhere_the_terminal_shows_the_prompt)
{
    struct elsewhere {
        const char* name;
        std::string output_file;  // standard output to this file
        std::vector<int> closed;  // standard descriptors closed at start
        bool report_on_screen;    // the report stands on the terminal, as usual
    };
    const elsewhere cases[] = {
        {"standard output to a file", "report.txt", {}, false},
        {"standard output closed", "", {STDOUT_FILENO}, false},
        {"every standard stream closed", "", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, false},
        {"standard input closed", "", {STDIN_FILENO}, true},
        {"standard error closed", "", {STDERR_FILENO}, true},
    };
    const std::string square = "00\n01\n03\n02\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
        options.output_file = c.output_file;
        options.closed = c.closed;
        terminal_run run(options);
        ASSERT_TRUE(run.waiting_for_key()) << run.screen();
        run.type("x");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.folder().read("result.txt"), "0\n1\n3\n2\n");
        const std::string& shown = run.screen();
        if (c.report_on_screen) {
            EXPECT_EQ(shown, either_second(shown, with_crlf(utf8_report(false, "4.000000", square) + "\n"),
                                           with_crlf(utf8_report(true, "4.000000", square) + "\n")));
        } else {
            // 按任意键继续...: press any key to continue, in the terminal's UTF-8, and the
            // line end after the key, on the terminal alone.
            EXPECT_EQ(shown, "\xe6\x8c\x89\xe4\xbb\xbb\xe6\x84\x8f\xe9\x94\xae\xe7\xbb\xa7\xe7\xbb\xad...\r\n");
        }
        if (!c.output_file.empty()) {
            // The file holds the report byte for byte, in GBK, prompt and all, and no line end
            // after it.
            std::string report = run.folder().read(c.output_file);
            EXPECT_EQ(report, either_second(report, gbk_report(gbk::UNDER_ONE_SECOND, "4.000000", square),
                                            gbk_report(gbk::ONE_SECOND, "4.000000", square)));
        }
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

// 读取文件失败 ends the run within its line: on the terminal a line end follows it, so that
// the shell's prompt stands on a line of its own; where the output goes to a file, the file
// holds the message alone and the terminal shows nothing.
TEST(terminal_screen, a_failed_read_ends_its_line_on_the_terminal_alone)
{
    for (bool to_a_file : {false, true}) {
        SCOPED_TRACE(to_a_file ? "standard output to a file" : "standard output on the terminal");
        terminal_options options;
        options.city_file = "";
        if (to_a_file)
            options.output_file = "report.txt";
        terminal_run run(options);
        int status = run.ended_with();
        ASSERT_TRUE(status != -1 && WIFEXITED(status)) << run.screen();
        EXPECT_EQ(WEXITSTATUS(status), 1);
        if (to_a_file) {
            EXPECT_EQ(run.screen(), "");
            // 读取文件失败, in GBK
            EXPECT_EQ(run.folder().read("report.txt"), "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc");
        } else {
            // 读取文件失败, in the terminal's UTF-8, and the line end
            EXPECT_EQ(run.screen(), "\xe8\xaf\xbb\xe5\x8f\x96\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb1\xe8\xb4\xa5\r\n");
        }
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

}  // namespace
