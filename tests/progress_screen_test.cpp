// The progress indicator on a real pseudo-terminal: a long search shows it, and the
// finished screen, as a terminal draws it, holds the report alone.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"
#include "terminal_run.h"

namespace {

using namespace std::chrono_literals;

// What a terminal shows for the bytes the program writes: text, CR, LF, and the only
// control sequences the program may use (save and restore the cursor, erase below). Any
// other sequence is an error.
class screen_model {
public:
    explicit screen_model(int width) : width_(width) {}

    bool draw(const std::string& bytes)
    {
        for (std::size_t k = 0; k < bytes.size();) {
            unsigned char c = bytes[k];
            if (c == '\r') {
                column_ = 0;
                ++k;
            } else if (c == '\n') {
                ++row_;
                ++k;
            } else if (c == 0x1B) {
                if (bytes.compare(k, 2, "\x1b" "7") == 0) {
                    saved_row_ = row_;
                    saved_column_ = column_;
                    k += 2;
                } else if (bytes.compare(k, 2, "\x1b" "8") == 0) {
                    row_ = saved_row_;
                    column_ = saved_column_;
                    k += 2;
                } else if (bytes.compare(k, 3, "\x1b[J") == 0) {
                    erase_below();
                    k += 3;
                } else {
                    unknown_ = bytes.substr(k, 8);
                    return false;
                }
            } else {
                // One character of UTF-8; the Chinese ones take two columns.
                std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                put(bytes.substr(k, length), length == 3 ? 2 : 1);
                k += length;
            }
        }
        return true;
    }

    // The lines as they stand, without trailing blanks.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> shown;
        for (const auto& row : cells_) {
            std::string line;
            for (const auto& cell : row)
                line += cell;
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            shown.push_back(line);
        }
        while (!shown.empty() && shown.back().empty())
            shown.pop_back();
        return shown;
    }

    const std::string& unknown() const { return unknown_; }

private:
    void put(const std::string& character, int columns)
    {
        if (column_ + columns > width_) {
            column_ = 0;
            ++row_;
        }
        auto& row = line(row_);
        if (int(row.size()) < column_ + columns)
            row.resize(column_ + columns, " ");
        row[column_] = character;
        for (int extra = 1; extra < columns; ++extra)
            row[column_ + extra] = "";
        column_ += columns;
    }

    std::vector<std::string>& line(int row)
    {
        if (int(cells_.size()) <= row)
            cells_.resize(row + 1);
        return cells_[row];
    }

    void erase_below()
    {
        auto& row = line(row_);
        if (int(row.size()) > column_)
            row.resize(column_);
        cells_.resize(row_ + 1);
    }

    int width_;
    int row_ = 0;
    int column_ = 0;
    int saved_row_ = 0;
    int saved_column_ = 0;
    std::vector<std::vector<std::string>> cells_;
    std::string unknown_;
};

std::string random_cities(int count)
{
    std::mt19937_64 random(count);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    std::string text;
    for (int k = 0; k < count; ++k)
        text += std::to_string(coordinate(random)) + ", " + std::to_string(coordinate(random)) + "\n";
    return text;
}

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

    screen_model screen(options.columns);
    ASSERT_TRUE(screen.draw(bytes)) << "unexpected control sequence: " << screen.unknown();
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
    };
    const quiet_case cases[] = {
        {"a short search", "0, 0\n1, 0\n0, 1\n1, 1\n", {"TERM=xterm"}},
        {"a dumb terminal", random_cities(cities_for_a_few_seconds()), {"TERM=dumb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_options options;
        options.city_file = c.city_file;
        options.environment = c.environment;
        terminal_run run(options);
        ASSERT_TRUE(run.waiting_for_key(300s));
        run.type("x");
        ASSERT_NE(run.ended_with(), -1);
        EXPECT_EQ(run.screen().find('\x1b'), std::string::npos);
        EXPECT_EQ(run.screen().find("已完成"), std::string::npos);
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
