// The progress indicator on a real pseudo-terminal: a search that takes long by the clock
// shows it, and the finished screen, as a terminal draws it, holds the report alone. The
// clock is the tests' own (FAKE_STATUS_CLOCK_PATH is the program built with it), so a
// search of a fraction of a second takes minutes by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "program_run.h"
#include "random_cities.h"
#include "screen_model.h"
#include "terminal_run.h"

namespace {

using namespace std::chrono_literals;

// The cities of the largest search: the one a user waits for longest.
constexpr int CITIES = 20;

TEST(progress_screen, a_long_search_shows_progress_and_leaves_no_trace)
{
    const int cities = CITIES;
    terminal_options options;
    options.program = FAKE_STATUS_CLOCK_PATH;
    options.city_file = random_cities(cities);
    options.environment = {"TERM=xterm"};
    options.columns = 100;
    terminal_run run(options);
    ASSERT_TRUE(run.waiting_for_key(300s)) << run.screen();
    run.type("x");
    ASSERT_NE(run.ended_with(), -1);
    std::string bytes = run.screen();
    EXPECT_NE(bytes.find(" 已完成 "), std::string::npos) << "no progress shown";
    EXPECT_NE(bytes.find(",预计还需 "), std::string::npos);

    screen_model screen(options.columns, options.rows, true);
    ASSERT_TRUE(screen.draw(bytes)) << "unexpected control sequence: " << screen.unknown();
    // Save the cursor, go back to it, erase below: nothing else.
    const std::set<std::string> allowed = {"\x1b" "7", "\x1b" "8", "\x1b[J"};
    for (const auto& sequence : screen.sequences())
        EXPECT_EQ(allowed.count(sequence), 1u) << "the program sent " << sequence.substr(1);
    std::vector<std::string> lines = screen.lines();
    ASSERT_EQ(lines.size(), std::size_t(5 + cities + 1)) << bytes;
    EXPECT_EQ(lines[0], "开始穷举,请等待...");
    EXPECT_EQ(lines[1].rfind("用时", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind("最短行程", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "最佳访问序列:");
    EXPECT_EQ(lines[5], "00");
    EXPECT_EQ(lines.back(), "按任意键继续...");
}

TEST(progress_screen, shows_nothing_where_it_should_not)
{
    struct quiet_case {
        const char* name;
        std::string program;
        std::string city_file;
        std::vector<std::string> environment;
        unsigned short columns;
    };
    const quiet_case cases[] = {
        {"a short search", PROGRAM_PATH, "0, 0\n1, 0\n0, 1\n1, 1\n", {"TERM=xterm"}, 80},
        // The search tells the indicator how far it is all the time, but by the real clock it
        // ends long before the first second.
        {"a search that reports progress but ends within a second", PROGRAM_PATH, random_cities(CITIES),
         {"TERM=xterm"}, 80},
        {"a dumb terminal", FAKE_STATUS_CLOCK_PATH, random_cities(CITIES), {"TERM=dumb"}, 80},
        // The start message and the shortest indicator text take 41 columns.
        {"a terminal too narrow for the text", FAKE_STATUS_CLOCK_PATH, random_cities(CITIES), {"TERM=xterm"}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
        options.program = c.program;
        options.city_file = c.city_file;
        options.environment = c.environment;
        options.columns = c.columns;
        options.rows = 12;
        terminal_run run(options);
        ASSERT_TRUE(run.waiting_for_key(300s));
        run.type("x");
        ASSERT_NE(run.ended_with(), -1);
        std::string bytes = run.screen();
        EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
        EXPECT_EQ(bytes.find("已完成"), std::string::npos);

        // On a screen in use, whose window scrolls at the bottom, the report stands whole.
        screen_model screen(options.columns, options.rows, true);
        ASSERT_TRUE(screen.draw(bytes)) << "unexpected control sequence: " << screen.unknown();
        std::vector<std::string> lines = screen.lines();
        int cities = int(std::count(c.city_file.begin(), c.city_file.end(), '\n'));
        ASSERT_EQ(lines.size(), std::size_t(5 + cities + 1)) << bytes;
        EXPECT_EQ(lines[0], "开始穷举,请等待...");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines.back(), "按任意键继续...");
    }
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
