// SPDX-License-Identifier: MIT
// The status line of a long search on a real pseudo-terminal, which answers the program's
// questions for the cursor as a terminal does: shown where it fits, never wrapped, redrawn
// in place and gone before the report goes on, so that the finished screen, as a terminal
// draws it, holds the report alone. The clock is the tests' own (FAKE_STATUS_CLOCK_PATH is
// the program built with it), so a search of a fraction of a second takes minutes by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "program_texts.h"
#include "random_cities.h"
#include "screen_model.h"
#include "terminal_run.h"

namespace {

using namespace std::chrono_literals;

// The cities of the largest search: the one a user waits for longest.
constexpr int CITIES = 20;

using namespace utf8;

// A 20-city search by the tests' clock on a terminal that answers for its cursor, in use,
// with a shell's prompt at the bottom.
terminal_options slow_search(unsigned short columns)
{
    terminal_options options;
    options.program = FAKE_STATUS_CLOCK_PATH;
    options.city_file = random_cities(CITIES);
    options.environment = {"TERM=xterm"};
    options.columns = columns;
    options.rows = 12;
    options.answers_cursor = true;
    options.in_use = true;
    return options;
}

// The finished screen holds the report, line by line, and nothing else: the start message
// (behind what stood on its line before), the timing line, an empty line, the length, the
// heading, one line a city and the key prompt.
void expect_the_report_alone(const std::vector<std::string>& lines, const std::string& before = "")
{
    ASSERT_EQ(lines.size(), std::size_t(5 + CITIES + 1));
    EXPECT_EQ(lines[0], before + START);
    EXPECT_EQ(lines[1].rfind(ELAPSED, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind(LENGTH, 0), 0u) << lines[3];
    EXPECT_EQ(lines[5], "00");
    EXPECT_EQ(lines.back(), PROMPT);
}

// Runs a search to its key prompt and ends it with a key; the screen at the end.
std::vector<std::string> run_to_the_end(terminal_run& run, const terminal_options& options)
{
    EXPECT_TRUE(run.waiting_for_key(60s)) << run.screen();
    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    if (options.answers_cursor)
        return run.live_lines();
    screen_model screen(options.columns, options.rows, options.in_use);
    EXPECT_TRUE(screen.draw(options.shown_before + run.screen())) << screen.unknown();
    return screen.lines();
}

TEST(progress_screen, a_long_search_shows_progress_and_leaves_no_trace)
{
    terminal_options options = slow_search(100);
    terminal_run run(options);
    std::vector<std::string> lines = run_to_the_end(run, options);
    EXPECT_NE(run.screen().find(DONE), std::string::npos) << "no progress shown";
    EXPECT_NE(run.screen().find(TO_GO), std::string::npos);
    // Save the cursor, go back to it, erase below, ask where the cursor is: nothing else.
    const std::set<std::string> allowed = {"\x1b" "7", "\x1b" "8", "\x1b[J", "\x1b[6n"};
    for (const auto& sequence : run.live_sequences())
        EXPECT_EQ(allowed.count(sequence), 1u) << "the program sent " << sequence.substr(1);
    expect_the_report_alone(lines);
}

TEST(progress_screen, shows_nothing_where_it_should_not)
{
    struct quiet_case {
        const char* name;
        terminal_options options;
    };
    std::vector<quiet_case> cases;
    terminal_options short_search = slow_search(80);
    short_search.city_file = "0, 0\n1, 0\n0, 1\n1, 1\n";
    cases.push_back({"a short search", short_search});
    terminal_options real_clock = slow_search(80);
    real_clock.program = PROGRAM_PATH;
    // The search tells the indicator how far it is all the time, but by the real clock it
    // ends long before the first second.
    cases.push_back({"a search that ends within a second", real_clock});
    terminal_options dumb = slow_search(80);
    dumb.environment = {"TERM=dumb"};
    cases.push_back({"a dumb terminal", dumb});
    // The start message and the shortest indicator text take 41 columns.
    cases.push_back({"a terminal too narrow for the text", slow_search(40)});
    terminal_options silent = slow_search(80);
    silent.answers_cursor = false;
    cases.push_back({"a terminal that does not say where its cursor is", silent});
    // Behind the 16 columns of the last run's key prompt the text would take 58 of 50.
    terminal_options away = slow_search(50);
    away.shown_before = PROMPT;
    cases.push_back({"the start message away from column 0, with no room behind it", away});

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_run run(c.options);
        std::vector<std::string> lines = run_to_the_end(run, c.options);
        EXPECT_EQ(run.screen().find(DONE), std::string::npos) << run.screen();
        EXPECT_EQ(run.screen().find("\x1b" "7"), std::string::npos);
        if (c.options.city_file == short_search.city_file) {
            EXPECT_EQ(lines.back(), PROMPT);
            continue;
        }
        expect_the_report_alone(lines, c.options.shown_before);
    }
}

TEST(progress_screen, away_from_column_0_it_is_drawn_where_the_cursor_stands)
{
    terminal_options options = slow_search(100);
    options.shown_before = PROMPT;
    terminal_run run(options);
    std::vector<std::string> lines = run_to_the_end(run, options);
    EXPECT_NE(run.screen().find(DONE), std::string::npos) << "no progress shown";
    expect_the_report_alone(lines, PROMPT);
}

TEST(progress_screen, a_window_narrowed_during_the_search_leaves_no_trace)
{
    terminal_options options = slow_search(100);
    // The search draws between pauses of real time, so that the window changes its size
    // between two draws, as a user's hand does, not while one is on its way.
    options.environment.push_back("FAKE_STATUS_PAUSE=10");
    terminal_run run(options);
    ASSERT_TRUE(run.printed(DONE, 60s)) << run.screen();
    // Too narrow now for the start message and any status text.
    run.resize(40);
    std::vector<std::string> lines = run_to_the_end(run, options);
    expect_the_report_alone(lines);
}

TEST(progress_screen, a_key_typed_during_the_search_is_not_echoed_and_ends_the_wait)
{
    terminal_options options = slow_search(100);
    // Ten milliseconds of real time a reading of the clock: a search of some seconds.
    options.environment.push_back("FAKE_STATUS_PAUSE=10");
    terminal_run run(options);
    ASSERT_TRUE(run.printed(DONE, 60s)) << run.screen();
    run.type("\r");
    EXPECT_TRUE(exited_normally(run.ended_with(60s)));
    expect_the_report_alone(run.live_lines());
    EXPECT_EQ(run.left_unread(), 0);
}

TEST(progress_screen, a_text_that_grows_too_wide_goes_and_leaves_no_trace)
{
    // Each reading of the clock a twentieth further apart: the time left grows from seconds
    // (which fit the 45 columns of the window behind the start message) to minutes and
    // hours (which do not).
    terminal_options options = slow_search(45);
    options.environment.push_back("FAKE_STATUS_STEP=0.04");
    options.environment.push_back("FAKE_STATUS_GROWTH=1.05");
    options.environment.push_back("FAKE_STATUS_PAUSE=10");
    terminal_run run(options);
    ASSERT_TRUE(run.printed(DONE, 60s)) << run.screen();
    // Before the search ends, the start message stands alone again.
    bool gone = false;
    for (auto end = std::chrono::steady_clock::now() + 60s; !gone && std::chrono::steady_clock::now() < end;) {
        std::vector<std::string> now = run.live_lines();
        if (now.size() > 1)
            break;  // the search has ended
        gone = !now.empty() && now.back() == START;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(gone) << "the text stood on when it no longer fitted";
    std::vector<std::string> lines = run_to_the_end(run, options);
    // 分 and 小时: minutes and hours, which never fit.
    EXPECT_EQ(run.screen().find("\xe5\x88\x86"), std::string::npos);
    EXPECT_EQ(run.screen().find("\xe5\xb0\x8f\xe6\x97\xb6"), std::string::npos);
    expect_the_report_alone(lines);
}

TEST(progress_screen, with_the_report_in_a_file_it_comes_in_the_terminals_encoding)
{
    terminal_options options = slow_search(100);
    options.output_file = "report.txt";
    terminal_run run(options);
    std::string report;
    // The report goes to the file; the key prompt is its last text.
    const std::string gbk_prompt = gbk::PROMPT;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
        run.screen();
        report = run.folder().read("report.txt");
        if (report.size() >= gbk_prompt.size() && report.compare(report.size() - gbk_prompt.size(), gbk_prompt.size(), gbk_prompt) == 0)
            break;
        std::this_thread::sleep_for(10ms);
    }
    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_NE(run.screen().find(DONE), std::string::npos) << run.screen();
    // Not in GBK on a UTF-8 terminal.
    EXPECT_EQ(run.screen().find(gbk::DONE), std::string::npos);
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
    EXPECT_EQ(report.rfind(gbk::START, 0), 0u) << "the report in GBK";
}

TEST(progress_screen, redirected_output_stays_byte_for_byte)
{
    temp_folder folder;
    folder.write("citys.txt", random_cities(CITIES));
    program_result run = run_program(folder, {}, {"TERM=xterm"}, output_to::pipe, FAKE_STATUS_CLOCK_PATH);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

}  // namespace
