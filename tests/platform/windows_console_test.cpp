// SPDX-License-Identifier: MIT
// The Windows program on a real console: wine, started on a pseudo-terminal, gives it one,
// so WriteConsoleW, ReadConsoleInputW and SetConsoleMode really run. wine takes the code
// page from the locale: C.UTF-8 gives 437, zh_CN.UTF-8 gives 936. The terminal shows what
// wine's console draws, in UTF-8.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "program_texts.h"
#include "screen_model.h"
#include "terminal_run.h"

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> CODE_PAGE_437 = {"LC_ALL=C.UTF-8"};
const std::vector<std::string> CODE_PAGE_936 = {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" TEST_LOCALES};

using namespace utf8;

// The unit square's report as the screen shows it, line by line, in UTF-8: 开始穷举,请等待...
// 用时小于1秒! (or 用时1秒! for a run that crosses a second), an empty line, 最短行程4.000000,
// 最佳访问序列:, 00 01 03 02, 按任意键继续...
std::vector<std::string> square_report(bool one_second)
{
    return {START, one_second ? ONE_SECOND : UNDER_ONE_SECOND, "", LENGTH + "4.000000", ORDER, "00", "01", "03", "02",
            PROMPT};
}

std::vector<std::string> drawn(terminal_run& run, const terminal_options& options)
{
    screen_model screen(options.columns, options.rows);
    EXPECT_TRUE(screen.draw(run.screen())) << "unknown control sequence: " << screen.unknown();
    return screen.lines();
}

// After the key the cursor stands at the start of the line below the last text, as the
// console's pause leaves it, so that the next prompt is not glued to the key prompt.
void expect_the_cursor_on_a_new_line(terminal_run& run, const terminal_options& options)
{
    screen_model screen(options.columns, options.rows);
    ASSERT_TRUE(screen.draw(run.screen())) << "unknown control sequence: " << screen.unknown();
    EXPECT_EQ(screen.cursor_column(), 0) << run.screen();
    EXPECT_EQ(screen.cursor_line(), int(screen.lines().size())) << run.screen();
}

// The screen's lines as one text, for a search in what the screen shows.
std::string shown_text(terminal_run& run, const terminal_options& options)
{
    std::string text;
    for (const auto& line : drawn(run, options))
        text += line + "\n";
    return text;
}

// The console's code page where the program runs with an environment: wine takes it from
// the locale, and the tests that mean a code page make sure they have it.
std::string code_page(const std::vector<std::string>& environment)
{
    terminal_options options;
    options.program = FEEDER_PATH;
    options.arguments = {"unused", "code-page"};
    options.environment = environment;
    terminal_run run(options);
    EXPECT_TRUE(exited_normally(run.ended_with(60s)));
    return shown_text(run, options);
}

TEST(windows_console, the_report_reads_right_on_every_code_page)
{
    for (const auto& environment : {CODE_PAGE_437, CODE_PAGE_936}) {
        SCOPED_TRACE(environment[0]);
        ASSERT_NE(code_page(environment).find(environment == CODE_PAGE_437 ? "code page 437" : "code page 936"),
                  std::string::npos);
        terminal_options options;
        options.environment = environment;
        terminal_run run(options);
        ASSERT_TRUE(run.shows(PROMPT, 60s)) << run.screen();
        run.type("x");
        ASSERT_TRUE(exited_normally(run.ended_with(30s)));
        std::vector<std::string> lines = drawn(run, options);
        EXPECT_TRUE(lines == square_report(false) || lines == square_report(true)) << run.screen();
        expect_the_cursor_on_a_new_line(run, options);
    }
}

// Redirected, the report goes to the file as the GBK bytes with Windows line ends, and the
// console itself shows the prompt, so that nobody waits before a silent window.
TEST(windows_console, where_the_report_goes_to_a_file_the_console_shows_the_prompt)
{
    for (const auto& environment : {CODE_PAGE_437, CODE_PAGE_936}) {
        SCOPED_TRACE(environment[0]);
        terminal_options options;
        options.environment = environment;
        options.output_file = "report.txt";
        terminal_run run(options);
        ASSERT_TRUE(run.shows(PROMPT, 60s)) << run.screen();
        run.type("x");
        ASSERT_TRUE(exited_normally(run.ended_with(30s)));
        EXPECT_EQ(drawn(run, options), std::vector<std::string>{PROMPT}) << run.screen();
        expect_the_cursor_on_a_new_line(run, options);
        std::string report = run.folder().read("report.txt");
        const std::string square = "00\n01\n03\n02\n";
        EXPECT_EQ(report, either_second(report, with_crlf(gbk_report(gbk::UNDER_ONE_SECOND, "4.000000", square)),
                                        with_crlf(gbk_report(gbk::ONE_SECOND, "4.000000", square))));
    }
}

TEST(windows_console, each_key_ends_the_wait_without_echo)
{
    struct key {
        const char* name;
        std::string bytes;
    };
    const key keys[] = {
        {"a letter", "x"}, {"Enter", "\r"}, {"Escape", "\x1b"}, {"F5", "\x1b[15~"}, {"arrow up", "\x1b[A"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        terminal_options options;
        options.environment = CODE_PAGE_936;
        terminal_run run(options);
        ASSERT_TRUE(run.shows(PROMPT, 60s)) << run.screen();
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(run.still_running()) << "the wait ended before a key";
        run.type(k.bytes);
        ASSERT_TRUE(exited_normally(run.ended_with(30s))) << run.screen();
        std::vector<std::string> lines = drawn(run, options);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), PROMPT) << "nothing is echoed after the prompt";
        EXPECT_TRUE(run.mode_comes_back()) << "the terminal is left as it was";
    }
}

TEST(windows_console, only_a_key_press_ends_the_wait_and_waiting_input_is_kept)
{
    for (const char* feeding : {"not-keys", "waiting-key", "surrogates", "ctrl-c"}) {
        SCOPED_TRACE(feeding);
        terminal_options options;
        options.program = FEEDER_PATH;
        options.arguments = {"Z:" PROGRAM_PATH, feeding};
        options.environment = CODE_PAGE_437;
        terminal_run run(options);
        EXPECT_TRUE(exited_normally(run.ended_with(90s))) << run.screen();
        EXPECT_NE(shown_text(run, options).find("feeder: ok"), std::string::npos) << run.screen();
    }
}

// Started by a double-click, a program has a console of its own, which closes as it ends:
// a message that ends the run waits for a key there, as the report does. On a console
// shared with the program that started it, the message is all, with the cursor on a new
// line after it.
TEST(windows_console, a_message_waits_for_a_key_where_the_console_closes_with_the_program)
{
    struct failing_run {
        const char* program;
        std::string city_file;  // empty: none
        std::string message;
    };
    const failing_run runs[] = {
        {PROGRAM_PATH, "", READ_FAILED},
        // 读取文件失败: citys.txt, and 读取文件失败: result.txt
        {PICTURE_PATH, "", READ_FAILED + ": citys.txt"},
        {PICTURE_PATH, "0, 0\n1, 0\n", READ_FAILED + ": result.txt"},
    };
    for (const auto& failing : runs) {
        SCOPED_TRACE(failing.message);
        terminal_options options;
        options.program = failing.program;
        options.environment = CODE_PAGE_936;
        options.city_file = failing.city_file;
        terminal_run run(options);
        // The message, then the key prompt on a line of its own.
        ASSERT_TRUE(run.shows(PROMPT, 60s)) << run.screen();
        std::vector<std::string> lines = drawn(run, options);
        ASSERT_EQ(lines.size(), 2u) << run.screen();
        EXPECT_EQ(lines[0], failing.message);
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(run.still_running()) << "the message went before it could be read";
        run.type("x");
        int status = run.ended_with(30s);
        ASSERT_NE(status, -1);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);

        terminal_options shared;
        shared.program = FEEDER_PATH;
        shared.arguments = {std::string("Z:") + failing.program, "shared-console"};
        shared.environment = CODE_PAGE_437;
        shared.city_file = failing.city_file;
        terminal_run from_a_console(shared);
        EXPECT_TRUE(exited_normally(from_a_console.ended_with(90s))) << from_a_console.screen();
        EXPECT_NE(shown_text(from_a_console, shared).find("feeder: ok"), std::string::npos)
            << from_a_console.screen();
    }
}

}  // namespace
