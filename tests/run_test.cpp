// The whole program, end to end: the exact console bytes and the result file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../driver/messages.h"
#include "program_run.h"
#include "temp_folder.h"

namespace {

#ifndef LINE_END
// Runs the program in a fresh folder with a chosen citys.txt and compares its console bytes, exit
// code and result.txt with fixed expectations. report puts together the expected console text and
// lines gives it the platform's line ends. expect_report accepts the text with either of two
// timing lines, because the clock may tick over during a short run. No folder is shared between
// runs, so a result.txt found beforehand is one the test put there.
#define LINE_END "\n"
#endif

// The text with the line ends the program's platform writes: CR LF on Windows.
std::string lines(std::string text)
{
    const std::string end = LINE_END;
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += end;
        else
            converted += c;
    }
    return converted;
}

std::string report(const char* elapsed, const std::string& length, const std::string& order)
{
    // order must end in a line end of its own, since the key prompt follows it directly.
    return lines(std::string(TEXT_START) + elapsed + "\n\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc" + length + "\n" +
                 TEXT_ORDER + order + TEXT_PRESS_ANY_KEY);
}

// A run on a few cities may cross a second boundary and report one second.
const std::string ONE_SECOND = "\n\xd3\xc3\xca\xb1" "1\xc3\xeb!\n";

void expect_report(const program_result& run, const std::string& length, const std::string& order)
{
    std::string under_one = report(TEXT_ELAPSED_UNDER_ONE, length, order);
    std::string one = report(ONE_SECOND.c_str(), length, order);
    EXPECT_TRUE(run.output == under_one || run.output == one) << run.output;
    EXPECT_EQ(run.exit_code, 0);
}

TEST(program, reports_the_unit_square)
{
    temp_folder folder;
    folder.write("citys.txt", "0, 0\n1, 0\n0, 1\n1, 1\n");
    program_result run = run_program(folder, {"arguments", "are", "ignored"});
    // Byte for byte as the user's console gets it from a redirected run.
    const std::string expected = lines(
        "\xbf\xaa\xca\xbc\xc7\xee\xbe\xd9,\xc7\xeb\xb5\xc8\xb4\xfd..."
        "\n\xd3\xc3\xca\xb1\xd0\xa1\xd3\xda" "1\xc3\xeb!\n"
        "\n\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc" "4.000000\n"
        "\xd7\xee\xbc\xd1\xb7\xc3\xce\xca\xd0\xf2\xc1\xd0:\n"
        "00\n01\n03\n02\n"
        "\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8...");
    // Only when the bytes differ is the one-second wording tried, so a run that crosses a second
    // boundary still passes.
    if (run.output != expected)
        expect_report(run, "4.000000", "00\n01\n03\n02\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(folder.read("result.txt"), lines("0\n1\n3\n2\n"));
}

TEST(program, reports_whole_seconds_without_decimals)
{
#ifndef FAKE_CLOCK_PATH
    GTEST_SKIP() << "the clock is fixed by preloading a library, which only a Linux program takes";
#else
    temp_folder folder;
    folder.write("citys.txt", "0, 0\n3, 0\n0, 4\n");
    // AddressSanitizer, where the program is built with it, would rather come first.
    program_result run = run_program(folder, {}, {"LD_PRELOAD=" FAKE_CLOCK_PATH, "ASAN_OPTIONS=verify_asan_link_order=0"});
    // The fake clock gives 1000000 at its first call and 1000012 after, hence 12 seconds; the tour
    // of 3 + 5 + 4 is 12 long as well. The literal is split before 12 because a hex escape would
    // take the digits as its own.
    EXPECT_EQ(run.output, report("\n\xd3\xc3\xca\xb1" "12\xc3\xeb!\n", "12.000000", "00\n01\n02\n"));
#endif
}

TEST(program, one_city_shows_the_start_value)
{
    temp_folder folder;
    folder.write("citys.txt", "3.5, -2\n");
    // Three old lines against one new one: leftovers would show if the file were not cut to its
    // new length.
    folder.write("result.txt", "9\n9\n9\n");
    program_result run = run_program(folder);
    char start_value[400];
    // Written out in full, 1e200 has about two hundred digits before the point, hence the large
    // buffer.
    std::snprintf(start_value, sizeof start_value, "%lf", 1e200);
    expect_report(run, start_value, "00\n");
    // The double nearest to 1e200 lies slightly below it, so its digits start with nines rather
    // than with a 1.
    EXPECT_EQ(std::string(start_value).substr(0, 17), "99999999999999996");
    EXPECT_EQ(folder.read("result.txt"), lines("0\n"));
}

TEST(program, twelve_cities_in_two_digits)
{
    temp_folder folder;
    // A regular 12-gon listed out of order: the best tour walks round it.
    folder.write("citys.txt",
                 "10, 0\n-10, 0\n0, 10\n0, -10\n8.660254, 5\n-8.660254, -5\n5, 8.660254\n"
                 "-5, -8.660254\n-5, 8.660254\n5, -8.660254\n-8.660254, 5\n8.660254, -5\n");
    program_result run = run_program(folder);
    ASSERT_EQ(run.exit_code, 0);
    // The leading line end ties the match to the start of a line. The console pads numbers to two
    // digits, while result.txt below has them plain.
    EXPECT_NE(run.output.find(lines("\n00\n04\n06\n02\n08\n10\n01\n05\n07\n03\n09\n11\n")), std::string::npos)
        << run.output;
    EXPECT_EQ(folder.read("result.txt"), lines("0\n4\n6\n2\n8\n10\n1\n5\n7\n3\n9\n11\n"));
}

TEST(program, city_file_that_cannot_be_read_is_the_only_message)
{
    struct failing_case {
        std::string name;
        std::string city_file;  // empty: no city file at all
    };
    const failing_case cases[] = {
        {"missing", ""},
        {"heading line", "x, y\n0, 0\n1, 1\n"},
        {"blank separator", "1 2\n3 4\n"},
        {"a separator that is not a comma", "1;2\n3;4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        // An empty city_file stands for the missing file, so nothing is written then.
        if (!c.city_file.empty())
            folder.write("citys.txt", c.city_file);
        // Put there first to show that a failed read leaves an earlier result untouched.
        folder.write("result.txt", "left as it was\n");
        program_result run = run_program(folder);
        EXPECT_EQ(run.output, TEXT_READ_FAILED);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.read("result.txt"), "left as it was\n");
    }
}

TEST(program, result_file_that_cannot_be_written_is_passed_over)
{
    temp_folder folder;
    folder.write("citys.txt", "0, 0\n3, 0\n0, 4\n");
    // A folder of that name makes opening the result file for writing fail, whatever rights the
    // user has.
    std::filesystem::create_directory(folder.path() / "result.txt");
    program_result run = run_program(folder);
    // The full report and exit code 0 are still expected.
    expect_report(run, "12.000000", "00\n01\n02\n");
}

}  // namespace
