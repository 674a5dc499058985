// SPDX-License-Identifier: MIT
// The city file and the result file as the program meets them: in the working directory,
// read into and written from the run's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "driver/run.h"
#include "temp_folder.h"

namespace {

void clear_tables()
{
    std::memset(cities, 0, sizeof cities);
    city_count = 0;
}

TEST(city_file, loads_from_the_working_directory)
{
    temp_folder folder;
    folder.enter();
    clear_tables();
    EXPECT_FALSE(load_cities()) << "no city file";

    std::filesystem::create_directory("citys.txt");
    EXPECT_FALSE(load_cities()) << "a folder is not a city file";
    std::filesystem::remove("citys.txt");

    folder.write("citys.txt", "0, 0\r\n3, 0\r\n0, 4\r\n");
    ASSERT_TRUE(load_cities());
    EXPECT_EQ(city_count, 3);
    EXPECT_EQ(cities[2].y, 4);

    // Read again, the file's own values, and zero where no scan stores one.
    folder.write("citys.txt", "5,");
    ASSERT_TRUE(load_cities());
    EXPECT_EQ(city_count, 1);
    EXPECT_EQ(cities[0].x, 5);
    EXPECT_EQ(cities[0].y, 0);
}

// Text mode writes a line end as CR LF on Windows.
std::string lines(const std::string& text)
{
#ifdef _WIN32
    std::string converted;
    for (char c : text)
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
#else
    return text;
#endif
}

TEST(result_file, writes_one_index_a_line_and_replaces_old_content)
{
    temp_folder folder;
    folder.enter();
    folder.write("result.txt", "old content that is longer than the new one\n1\n2\n3\n");
    city_count = 12;
    const int32_t order[MAX_CITIES] = {0, 11, 3, 10, 2, 9, 1, 8, 4, 7, 5, 6};
    std::memcpy(best_tour, order, sizeof order);
    save_result();
    EXPECT_EQ(folder.read("result.txt"), lines("0\n11\n3\n10\n2\n9\n1\n8\n4\n7\n5\n6\n"));

    city_count = 1;
    std::memset(best_tour, 0, sizeof best_tour);
    save_result();
    EXPECT_EQ(folder.read("result.txt"), lines("0\n"));
}

}  // namespace
