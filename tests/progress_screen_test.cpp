// The progress indicator on a real pseudo-terminal: a long search shows it, and the
// finished screen, as a terminal draws it, holds the report alone.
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

// The number of cities whose search takes a few seconds on this machine and this build:
// each city more multiplies the time by the count before it.
int cities_for_a_few_seconds()
{
    temp_folder folder;
    folder.write("citys.txt", random_cities(13));
    auto start = std::chrono::steady_clock::now();
    run_program(folder);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int cities = 13;
    while (seconds < 2.5 && cities < 16) {
        seconds *= cities;
        ++cities;
    }
    return cities;
}

TEST(progress_screen, a_long_search_shows_progress_and_leaves_no_trace)
{
    int cities = cities_for_a_few_seconds();
    terminal_options options;
    options.city_file = random_cities(cities);
    options.environment = {"TERM=xterm"};
    options.columns = 100;
    terminal_run run(options);
    ASSERT_TRUE(run.waiting_for_key(300s)) << run.screen();
    run.type("x");
    ASSERT_NE(run.ended_with(), -1);
    std::string bytes = run.screen();
    EXPECT_NE(bytes.find(" 已完成 "), std::string::npos) << cities << " cities showed no progress";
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
        std::string city_file;
        std::vector<std::string> environment;
        unsigned short columns;
    };
    const quiet_case cases[] = {
        {"a short search", "0, 0\n1, 0\n0, 1\n1, 1\n", {"TERM=xterm"}, 80},
        // Eleven cities tell the indicator how far they are ten times, all within the first second.
        {"a search that reports progress but ends within a second", random_cities(11), {"TERM=xterm"}, 80},
        {"a dumb terminal", random_cities(cities_for_a_few_seconds()), {"TERM=dumb"}, 80},
        // The start message and the shortest indicator text take 41 columns.
        {"a terminal too narrow for the text", random_cities(cities_for_a_few_seconds()), {"TERM=xterm"}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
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
    folder.write("citys.txt", random_cities(cities_for_a_few_seconds()));
    program_result run = run_program(folder, {}, {"TERM=xterm"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

}  // namespace
