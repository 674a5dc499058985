// SPDX-License-Identifier: MIT
// tour_picture as built for another platform (ARM64 under qemu, Windows under wine) against
// this machine's: the same tour.svg, byte for byte, for city files of every kind.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

struct city_case {
    std::string name;
    std::string city_file;
};

std::string line_of(double x, double y)
{
    char line[128];
    std::snprintf(line, sizeof line, "%.17g, %.17g\n", x, y);
    return line;
}

std::string many_at(double x, double y, int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += line_of(x, y);
    return text;
}

// Where two pictures part: the first byte that differs, with some bytes of each around it.
std::string first_difference(const std::string& here, const std::string& there)
{
    std::size_t at = 0;
    while (at < here.size() && at < there.size() && here[at] == there[at])
        ++at;
    std::size_t from = at < 60 ? 0 : at - 60;
    return "byte " + std::to_string(at) + "\nhere:  " + here.substr(from, 120) + "\nthere: " + there.substr(from, 120);
}

// This machine's programs search and draw; then the other platform's picture draws from
// the same result.txt, and both pictures must be one.
void draws_as_this_machine(const std::vector<city_case>& cases)
{
    for (const city_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        folder.write("citys.txt", c.city_file);
        ASSERT_EQ(run_program(folder, {}, {}, output_to::pipe, SHORTEST_TOUR_PATH).exit_code, 0);
        program_result here = run_program(folder);
        ASSERT_EQ(here.exit_code, 0) << here.output;
        std::string picture_here = folder.read("tour.svg");
        std::filesystem::remove(folder.path() / "tour.svg");
        program_result there = run_program(folder, {OTHER_PICTURE_PATH}, {OTHER_SETTING}, output_to::pipe, OTHER_LAUNCHER);
        ASSERT_EQ(there.exit_code, 0) << there.output << there.errors;
        std::string picture_there = folder.read("tour.svg");
        EXPECT_TRUE(picture_here == picture_there) << first_difference(picture_here, picture_there);
    }
}

TEST(picture_platform, draws_random_cities_as_this_machine)
{
    // Of every count, over boxes from a millionth to a hundred million wide, off the origin
    // and round it: the sizes and the last digits of every coordinate of the picture vary.
    std::mt19937_64 random(24);
    std::vector<city_case> cases;
    for (int round = 0; round < 24; ++round) {
        int count = 2 + round * 17 % 19;
        double size = std::pow(10.0, double(round * 5 % 15 - 6));
        double offset = round % 3 == 0 ? 0 : size * double(round);
        std::uniform_real_distribution<double> coordinate(offset - size, offset + size);
        city_case c = {"random, " + std::to_string(count) + " cities of size " + std::to_string(size), ""};
        for (int k = 0; k < count; ++k)
            c.city_file += line_of(coordinate(random), coordinate(random));
        cases.push_back(c);
    }
    draws_as_this_machine(cases);
}

TEST(picture_platform, draws_hard_cities_as_this_machine)
{
    std::string twenty, cluster, two_clusters, sub_ulp, grid, crowd_and_spread;
    for (int k = 0; k < 20; ++k) {
        twenty += line_of(k * 37 % 20, k * k % 11);
        two_clusters += line_of(k / 10 * 1000 + k % 4 * 0.7, k / 10 * 300 + k % 10 / 4 * 0.9);
        grid += line_of(k == 0 ? 1 : k % 5 * 0.012, k / 5 * 0.012);
        crowd_and_spread += k % 2 ? line_of(5 + k * 1e-3, k * 1e-3) : line_of(k % 7, k % 5);
    }
    for (int k = 0; k < 12; ++k)
        cluster += line_of(k == 0 ? 0 : 1000 + k % 4 * 0.7, k == 0 ? 0 : 1000 + k / 4 * 0.9);
    // Cities a few units in the last place apart, and one far away.
    for (int k = 0; k < 9; ++k)
        sub_ulp += line_of(1 + k * DBL_EPSILON, 1 - k % 3 * DBL_EPSILON);
    sub_ulp += line_of(2, 2);
    const std::vector<city_case> cases = {
        {"the sample", "12.5, 40\n3, 7.25\n-8, 15\n20, -4.5\n0, 0\n-15.75, -10\n7, 22\n30, 18\n-4, -20\n16, 5\n"},
        {"one city", "3, 4\n"},
        {"two cities", "-1, -1\n1, 1\n"},
        {"twenty cities", twenty},
        {"twenty cities on one spot", many_at(5, 5, 20)},
        {"twelve cities in a cluster far from the start", cluster},
        {"two tight clusters", two_clusters},
        {"cities a few units in the last place apart", sub_ulp},
        {"a crowd among spread cities", crowd_and_spread},
        {"a grid denser than its labels", grid},
        {"cities on one horizontal line", "0, 5\n30, 5\n10, 5\n20, 5\n"},
        {"cities on one vertical line", "2, 0\n2, -30\n2, 10\n"},
        {"out and back along a slanting line", "0, 0\n3, 1\n9, 3\n6, 2\n12, 4\n"},
        {"a square: two tours tie", "0, 0\n1, 0\n0, 1\n1, 1\n"},
        {"a narrow picture with a long length", "2, 0\n2, -3e15\n2, 1e15\n"},
        {"cities 1e300 apart", "0, 0\n1e300, 0\n0, 1e300\n1e300, 1e300\n"},
        {"cities further apart than the largest double",
         line_of(-DBL_MAX, -DBL_MAX) + line_of(DBL_MAX, 0) + line_of(0, DBL_MAX) + line_of(DBL_MAX / 3, -DBL_MAX / 7)},
        {"cities 1e-300 apart", "0, 0\n1e-300, 0\n0, 2e-300\n"},
        {"subnormal coordinates", "0, 0\n5e-324, 0\n1e-323, 1.5e-323\n2.5e-323, 5e-324\n"},
        {"tiny and huge together", "1e-300, 0\n1e300, 1e-300\n0, 1e300\n-1e300, 5e-324\n"},
    };
    draws_as_this_machine(cases);
}

}  // namespace
