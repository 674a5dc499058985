// SPDX-License-Identifier: MIT
// The status line's rules, one line a rule: when it is due, whether it fits, what it says;
// and the figures the search gives it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "driver/status_line.h"
#include "solver/distances.h"
#include "solver/search.h"
#include "solver/tables.h"

namespace {

TEST(status_line, is_due_after_the_first_second_and_four_times_a_second)
{
    status_state fresh;
    fresh.started = 100;
    EXPECT_FALSE(status_due(fresh, 100.5));
    EXPECT_TRUE(status_due(fresh, 101.0));
    status_state shown = fresh;
    shown.shown = true;
    shown.last_shown = 101.0;
    EXPECT_FALSE(status_due(shown, 101.2));
    EXPECT_TRUE(status_due(shown, 101.25));
    // Not shown (it did not fit): looked at again at once.
    status_state hidden = shown;
    hidden.shown = false;
    EXPECT_TRUE(status_due(hidden, 101.1));
}

TEST(status_line, fits_behind_where_the_start_message_ends_and_never_in_the_last_column)
{
    EXPECT_TRUE(status_fits(24, 18, 80));
    EXPECT_TRUE(status_fits(24, 18, 43));
    EXPECT_FALSE(status_fits(24, 18, 42)) << "the last column stays free";
    EXPECT_FALSE(status_fits(24, 34, 50)) << "behind the last run's prompt";
    EXPECT_FALSE(status_fits(24, -1, 80)) << "where the start is not known";
    EXPECT_FALSE(status_fits(24, 18, 0)) << "no console";
}

TEST(status_line, says_the_time_left_in_the_unit_that_fits)
{
    struct wording {
        double seconds;
        const char* gbk;  // the text in the console's GBK bytes
        const char* name;
    };
    const wording cases[] = {
        {0, "0\xc3\xeb", "nothing left"},
        {4.4, "4\xc3\xeb", "seconds, rounded"},
        {59.4, "59\xc3\xeb", "just under a minute"},
        {59.6, "1\xb7\xd6" "00\xc3\xeb", "rounds up to a minute"},
        {125, "2\xb7\xd6" "05\xc3\xeb", "minutes and seconds"},
        {3599, "59\xb7\xd6" "59\xc3\xeb", "just under an hour"},
        {3600, "1\xd0\xa1\xca\xb1" "00\xb7\xd6", "an hour"},
        {3725, "1\xd0\xa1\xca\xb1" "02\xb7\xd6", "hours and minutes"},
        {86399, "23\xd0\xa1\xca\xb1" "59\xb7\xd6", "just under a day"},
        {86400, "1\xcc\xec", "a day"},
        {224640.0, "3\xcc\xec", "days, rounded"},
        {31449600, "364\xcc\xec", "just under a year"},
        {31557600.0, "1\xc4\xea", "a year"},
        {119918880.0, "4\xc4\xea", "years, rounded"},
        {1000000000000.0, "31688\xc4\xea", "a very long search"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char text[64];
        time_left_text(c.seconds, text, sizeof text);
        EXPECT_EQ(std::string(text), c.gbk);
    }
}

TEST(status_line, estimates_from_the_tours_done_so_far)
{
    char text[160];
    // 37 of 100 tours in 74 seconds: 63 more take 126 seconds.
    progress_text(37, 100, 74, text, sizeof text);
    // " 已完成 37%,预计还需 2分06秒"
    EXPECT_EQ(std::string(text), " \xd2\xd1\xcd\xea\xb3\xc9 37%,\xd4\xa4\xbc\xc6\xbb\xb9\xd0\xe8 2\xb7\xd6" "06\xc3\xeb");

    // A search of 19 free cities after its first second, at a billion tours a second:
    // the first estimate already says years.
    progress_text(1000000000ull, 121645100408832000ull, 1, text, sizeof text);
    // " 已完成 0%,预计还需 4年"
    EXPECT_EQ(std::string(text), " \xd2\xd1\xcd\xea\xb3\xc9 0%,\xd4\xa4\xbc\xc6\xbb\xb9\xd0\xe8 4\xc4\xea");

    // All but the last bit of the work: not 100% before the end.
    progress_text(1048575, 1048576, 20, text, sizeof text);
    // " 已完成 99%,预计还需 0秒"
    EXPECT_EQ(std::string(text), " \xd2\xd1\xcd\xea\xb3\xc9 99%,\xd4\xa4\xbc\xc6\xbb\xb9\xd0\xe8 0\xc3\xeb");
}

std::vector<std::pair<uint64_t, uint64_t>> calls;

void record(uint64_t done, uint64_t total)
{
    calls.emplace_back(done, total);
}

TEST(status_line, the_search_tells_it_how_far_it_is_until_all_is_done)
{
    for (int count : {2, 9, 14, 20}) {
        SCOPED_TRACE(count);
        std::mt19937_64 random(count);
        std::uniform_real_distribution<double> coordinate(0, 100);
        std::memset(cities, 0, sizeof cities);
        city_count = count;
        for (int k = 0; k < count; ++k)
            cities[k] = {coordinate(random), coordinate(random)};
        build_distances();
        start_search();
        calls.clear();
        search_progress = record;
        search_tours(1);
        search_progress = nullptr;

        ASSERT_FALSE(calls.empty());
        for (std::size_t k = 1; k < calls.size(); ++k) {
            EXPECT_GT(calls[k].first, calls[k - 1].first) << k;
            EXPECT_EQ(calls[k].second, calls[0].second) << k;
        }
        // Never all of it before the end.
        for (std::size_t k = 0; k + 1 < calls.size(); ++k)
            EXPECT_LT(calls[k].first, calls[k].second) << k;
        EXPECT_EQ(calls.back().first, calls.back().second);
    }
    // Often enough on the largest search that the status line of a slow machine moves on
    // a few times a second.
    EXPECT_GT(calls.size(), 100u);
}

}  // namespace
