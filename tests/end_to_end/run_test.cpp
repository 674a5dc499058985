// SPDX-License-Identifier: MIT
// The whole program, end to end: the exact console bytes and the result file. Every
// expected text is the GBK bytes the user's console gets (program_texts.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_texts.h"
#include "temp_folder.h"

namespace {

using namespace gbk;

std::string report(const std::string& elapsed, const std::string& length, const std::string& order)
{
    return with_line_ends(gbk_report(elapsed, length, order));
}

// The start value 1e200 in fixed notation: the exact value of the double, just below 10^200.
const std::string START_VALUE =
    "99999999999999996973312221251036165947450327545502362648241750950346848435554075534196338404706251868027512415973"
    "882408182135734368278484639385041047239877871023591066789981811181813306167128854888448.000000";
// 4e200, the length of a square of side 1e200, exactly.
const std::string FOUR_E200 =
    "39999999999999998789324888500414466378980131018200945059296700380138739374221630213678535361882500747211004966389"
    "5529632728542937473113938557540164188959511484094364267159927244727253224668515419553792.000000";

// The clock is fixed by preloading a library, which only a Linux program takes, and which
// under qemu goes to the emulated program through QEMU_SET_ENV.
#ifdef FAKE_CLOCK_PRELOAD
std::vector<std::string> clock_gap(const char* seconds)
{
    return {FAKE_CLOCK_PRELOAD, std::string("FAKE_CLOCK_GAP=") + seconds, "ASAN_OPTIONS=verify_asan_link_order=0"};
}
#endif

TEST(program, reports_each_city_file_byte_for_byte)
{
    struct run_case {
        const char* name;
        std::string city_file;
        const char* gap;  // seconds between the two clock readings
        std::string elapsed;
        std::string length;
        std::string order;
        std::string result_file;
    };
    const run_case cases[] = {
        {"the unit square", "0, 0\n1, 0\n0, 1\n1, 1\n", "0", UNDER_ONE_SECOND, "4.000000", "00\n01\n03\n02\n",
         "0\n1\n3\n2\n"},
        {"a clock gap of exactly one second", "0, 0\n3, 0\n0, 4\n", "1", ONE_SECOND, "12.000000", "00\n01\n02\n",
         "0\n1\n2\n"},
        {"twelve seconds, without decimals", "0, 0\n3, 0\n0, 4\n", "12", TWELVE_SECONDS, "12.000000",
         "00\n01\n02\n", "0\n1\n2\n"},
        {"one city shows the start value", "3.5, -2\n", "0", UNDER_ONE_SECOND, START_VALUE, "00\n", "0\n"},
        {"a length that is not a number, without a sign", "0, 0\n1e400, 0\n1e400, 5\n", "0", UNDER_ONE_SECOND,
         "nan", "00\n02\n01\n", "0\n2\n1\n"},
        {"every tour infinitely long: the first one", "0, 0\n1e308, 0\n-1e308, 0\n", "0", UNDER_ONE_SECOND, "inf",
         "00\n01\n02\n", "0\n1\n2\n"},
        {"every tour at least the start value: still the shortest",
         "0, 0\n1e200, 0\n0, 1e200\n1e200, 1e200\n", "0", UNDER_ONE_SECOND, FOUR_E200, "00\n01\n03\n02\n",
         "0\n1\n3\n2\n"},
        {"distances far below the smallest square", "0, 0\n1e-170, 0\n0, 2e-170\n3e-170, 1e-170\n2e-170, 3e-170\n",
         "0", UNDER_ONE_SECOND, "0.000000", "00\n02\n04\n03\n01\n", "0\n2\n4\n3\n1\n"},
        // A regular 12-gon listed out of order: the best tour walks round it, in two digits.
        {"twelve cities",
         "10, 0\n-10, 0\n0, 10\n0, -10\n8.660254, 5\n-8.660254, -5\n5, 8.660254\n"
         "-5, -8.660254\n-5, 8.660254\n5, -8.660254\n-8.660254, 5\n8.660254, -5\n",
         "0", UNDER_ONE_SECOND, "62.116571", "00\n04\n06\n02\n08\n10\n01\n05\n07\n03\n09\n11\n",
         "0\n4\n6\n2\n8\n10\n1\n5\n7\n3\n9\n11\n"},
        // Cities in convex position are walked round in their order on the hull; both ways
        // round sum to the same double here, so the first of the two stays.
        {"twenty cities in convex position",
         "251.339, 274.064\n294.291, 757.675\n802.678, 337.087\n341.736, 773.881\n336.099, 772.135\n"
         "849.69, 407.365\n126.416, 658.317\n89.056, 593.779\n798.109, 330.777\n338.41, 223.743\n"
         "848.397, 681.251\n895.068, 488.388\n176.464, 367.273\n477.743, 799.428\n693.078, 762.325\n"
         "545.361, 201.613\n798.484, 331.29\n799.274, 332.374\n595.443, 789.933\n759.151, 284.078\n",
         "0", UNDER_ONE_SECOND, "2197.559753",
         "00\n09\n15\n19\n08\n16\n17\n02\n05\n11\n10\n14\n18\n13\n03\n04\n01\n06\n07\n12\n",
         "0\n9\n15\n19\n8\n16\n17\n2\n5\n11\n10\n14\n18\n13\n3\n4\n1\n6\n7\n12\n"},
        // A 5 by 4 grid listed out of order: every tour of unit steps is 20 long, any other
        // longer, and the first of them in the order of the city numbers stays.
        {"twenty cities on a grid, many shortest tours",
         "0, 3\n4, 3\n1, 3\n0, 2\n1, 1\n1, 0\n2, 0\n4, 0\n1, 2\n2, 3\n2, 2\n4, 1\n3, 3\n4, 2\n3, 2\n2, 1\n"
         "3, 1\n0, 0\n3, 0\n0, 1\n",
         "0", UNDER_ONE_SECOND, "20.000000",
         "00\n02\n08\n04\n15\n10\n09\n12\n01\n13\n14\n16\n11\n07\n18\n06\n05\n17\n19\n03\n",
         "0\n2\n8\n4\n15\n10\n9\n12\n1\n13\n14\n16\n11\n7\n18\n6\n5\n17\n19\n3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        folder.write("citys.txt", c.city_file);
        folder.write("result.txt", "an older and much longer result file\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
#ifdef FAKE_CLOCK_PRELOAD
        program_result run = run_program(folder, {"arguments", "are", "ignored"}, clock_gap(c.gap));
        EXPECT_EQ(run.output, report(c.elapsed, c.length, c.order));
#else
        // Without a fixed clock only a run within one second can be told, and it may cross
        // a second boundary.
        if (std::string(c.gap) != "0")
            continue;
        program_result run = run_program(folder, {"arguments", "are", "ignored"});
        EXPECT_EQ(run.output, either_second(run.output, report(c.elapsed, c.length, c.order),
                                            report(ONE_SECOND, c.length, c.order)));
#endif
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(folder.read("result.txt"), with_line_ends(c.result_file));
    }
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
        if (!c.city_file.empty())
            folder.write("citys.txt", c.city_file);
        folder.write("result.txt", "left as it was\n");
        program_result run = run_program(folder);
        EXPECT_EQ(run.output, READ_FAILED);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.read("result.txt"), "left as it was\n");
    }
}

// A result file that cannot be written is said on standard error, in the console's GBK
// bytes where standard error is redirected, with exit status 2; the report stays as it is.
TEST(program, a_result_file_that_cannot_be_written_is_said_and_fails_the_run)
{
    struct unwritable_case {
        const char* name;
        void (*make)(const std::filesystem::path& result);
    };
    const unwritable_case cases[] = {
        {"a folder in its place", [](const std::filesystem::path& result) { std::filesystem::create_directory(result); }},
#ifndef LINE_END
        // Every write fails, but only once the buffer goes out.
        {"a full disk", [](const std::filesystem::path& result) { std::filesystem::create_symlink("/dev/full", result); }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        folder.write("citys.txt", "0, 0\n3, 0\n0, 4\n");
        c.make(folder.path() / "result.txt");
        program_result run = run_program(folder);
        EXPECT_EQ(run.output, either_second(run.output, report(UNDER_ONE_SECOND, "12.000000", "00\n01\n02\n"),
                                            report(ONE_SECOND, "12.000000", "00\n01\n02\n")));
        EXPECT_EQ(run.errors, with_line_ends(RESULT_NOT_WRITTEN));
        EXPECT_EQ(run.exit_code, 2);
    }
}

}  // namespace
