// SPDX-License-Identifier: MIT
// The record scan of the city file, over bytes in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "files/city_file.h"
#include "testing/testing.h"

namespace {

// Hands byte strings to read_cities_from_memory and holds its return value and the filled table to
// what is expected. Most tests are lists of cases that go through check_scan, one case at a time,
// each with a zeroed table of its own. The last two tests instead read twice into one table, to
// pin down what a second read, failed or good, does to the values of the first.
struct point {
    double x;
    double y;
};

// The text is a std::string so that its size goes to the scan with it: a NUL byte inside is then
// part of the input and not its end. For a case with read false, expected stays empty and is not
// looked at.
struct scan_case {
    std::string name;
    std::string text;
    bool read;
    std::vector<point> expected;  // the cities, when read
};

// Record k is "k, -k": "0, 0", then "1, -1", up to count - 1. No two records are alike, so a lost
// or shifted one shows.
std::string many_records(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += std::to_string(k) + ", " + std::to_string(-k) + "\n";
    return text;
}

std::vector<point> many_points(int count)
{
    std::vector<point> points;
    // The minus is applied to the int, so the first y is +0.0, as the text "0" gives. With
    // -double(k) it would be -0.0, and the comparison of bits in check_scan would fail.
    for (int k = 0; k < count; ++k)
        points.push_back({double(k), double(-k)});
    return points;
}

// 1 + 2^-53, the point halfway between 1 and the next double, written out in full.
const std::string HALFWAY = "1.00000000000000011102230246251565404236316680908203125";

// An ASSERT that fails here leaves only this function, so the caller's loop still goes on to its
// other cases.
void check_scan(const scan_case& c)
{
    SCOPED_TRACE(c.name);
    city_table table{};
    bool read = read_cities_from_memory(c.text.data(), c.text.size(), table);
    ASSERT_EQ(read, c.read);
    // A refused text ends here. What the table holds after a refusal is checked by
    // failed_read_leaves_the_table_alone.
    if (!read)
        return;
    // Has to hold before the loop below, which takes its bound from expected and not from the
    // table.
    ASSERT_EQ(table.count, int32_t(c.expected.size()));
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        SCOPED_TRACE("city " + std::to_string(k));
        // Bits, not values: the sign of zero and infinities count too.
        EXPECT_EQ(std::memcmp(&table.city[k].x, &c.expected[k].x, sizeof(double)), 0) << table.city[k].x;
        EXPECT_EQ(std::memcmp(&table.city[k].y, &c.expected[k].y, sizeof(double)), 0) << table.city[k].y;
    }
}

TEST(city_file, reads_records_in_every_layout)
{
    const std::vector<point> triangle = {{0, 0}, {3, 0}, {0, 4}};
    // Byte escapes are split from the text behind them because a hex escape takes in every hex
    // digit that follows: "\xBF0" would be one escape, not a byte and a zero. The last two cases
    // show that twenty records are the most that are read: twenty-five still succeed with a count
    // of 20, and a heading after the twentieth does no harm, though it would refuse the file
    // earlier on.
    const scan_case cases[] = {
        {"usual form", "0, 0\n3, 0\n0, 4\n", true, triangle},
        {"no line end after the last", "0, 0\n3, 0\n0, 4", true, triangle},
        {"CR LF line ends", "0, 0\r\n3, 0\r\n0, 4\r\n", true, triangle},
        {"no blank after the comma", "0,0\n3,0\n0,4\n", true, triangle},
        {"tabs and many blanks", "  0,\t 0 \n\n\t3,   0\n0,4\n\n\n", true, triangle},
        {"line end between comma and y", "0,\n0\n3,\r\n0\n0,\n\n4", true, triangle},
        {"records on one line", "0, 0 3, 0 0, 4", true, triangle},
        {"vertical tab and form feed", "0,\v0\f3, 0\n0, 4", true, triangle},
        {"byte-order mark at the start", "\xEF\xBB\xBF" "0, 0\n3, 0\n0, 4\n", true, triangle},
        {"Ctrl-Z ends the text", "0, 0\n3, 0\n0, 4\n\x1A" "whatever follows", true, triangle},
        {"twenty records", many_records(20), true, many_points(20)},
        {"twenty-five records, five not read", many_records(25), true, many_points(20)},
        {"rest after twenty not looked at", many_records(20) + "heading, not read\n", true, many_points(20)},
    };
    for (const auto& c : cases)
        check_scan(c);
}

// A record that the end cuts short still counts, with zero for what is missing: "1, 2\n5" gives
// two cities, the second (5, 0). Even an empty text counts as one city at (0, 0). White space
// after a complete record adds none, as the usual form above shows with its count of 3.
TEST(city_file, counts_a_scan_that_meets_the_end)
{
    const scan_case cases[] = {
        {"empty file", "", true, {{0, 0}}},
        {"only white space", " \r\n\t\n", true, {{0, 0}}},
        {"only a byte-order mark", "\xEF\xBB\xBF", true, {{0, 0}}},
        {"ends after the last x", "1, 2\n5", true, {{1, 2}, {5, 0}}},
        {"ends after the last comma", "1, 2\n5,", true, {{1, 2}, {5, 0}}},
        {"ends after the comma and a blank", "1, 2\n5, ", true, {{1, 2}, {5, 0}}},
        {"ends inside the last number's sign", "1, -", true, {{1, 0}}},
        {"Ctrl-Z right after an x", "1, 2\n5\x1A, 6", true, {{1, 2}, {5, 0}}},
    };
    for (const auto& c : cases)
        check_scan(c);
}

TEST(city_file, reads_the_number_grammar)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1 + 2^-52, the next double above 1, which is where anything just past HALFWAY must round to.
    const double next_after_one = 1 + std::ldexp(1.0, -52);
    // This and the three numbers below need digits and exponent weighed together before the range
    // is judged. Here 10^999 times 10^-999 is 1, and in long_fraction 10^-5001 times 10^5001 is 1.
    // In far_fraction 10^-200001 times 10^200000 is 0.1, and far_integer comes back to 25. An
    // exponent judged alone would give infinity or zero.
    const std::string thousand_digit_one = "1" + std::string(999, '0') + "e-999";
    const std::string long_fraction = "0." + std::string(5000, '0') + "1e5001";
    const std::string far_fraction = "0." + std::string(200000, '0') + "1e200000";
    const std::string far_integer = "25" + std::string(200000, '0') + "e-200000";
    // 400 digits and no exponent: beyond the range by its digits alone.
    const std::string long_integer = "9" + std::string(399, '7');
    // Out of range is not a refusal: too large reads as infinity, too small as zero, both with the
    // sign kept. An exponent letter without digits is passed over, so "2E+" is 2. The huge
    // exponents do not fit an int, so adding up their digits must not wrap around. HALFWAY alone
    // goes to the even neighbour, 1, but a single 1 after 900 more zeros tips it upwards, so no
    // digit may be dropped unseen.
    const scan_case cases[] = {
        {"signs and bare points", "+1.5, -.25\n1., -0.\n", true, {{1.5, -0.25}, {1, -0.0}}},
        {"exponents", "1e3, 2E-2\n-1.5e+1, 0e999\n", true, {{1000, 0.02}, {-15, 0}}},
        {"exponent letter without digits", "1e, 2E+\n3e-, 4E", true, {{1, 2}, {3, 4}}},
        {"leading zeros", "0007, 000.125\n", true, {{7, 0.125}}},
        {"beyond the double range", "1e400, -1e400\n", true, {{inf, -inf}}},
        {"below the double range", "1e-400, -1e-400\n", true, {{0, -0.0}}},
        {"a 400-digit integer", long_integer + ", -" + long_integer + "\n", true, {{inf, -inf}}},
        {"the largest double, written out",
        "17976931348623157081452742373170435679807056752584499659891747680315726078002853"
        "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
        "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
        "332123348274797826204144723168738177180919299881250404026184124858368"
        ".0, 0",
         true, {{std::numeric_limits<double>::max(), 0}}},
        {"subnormal", "4.9406564584124654e-324, 0", true, {{std::numeric_limits<double>::denorm_min(), 0}}},
        {"huge exponent digits", "1e99999999999999999999, 1e-99999999999999999999", true, {{inf, 0}}},
        {"a thousand digits", thousand_digit_one + ", " + long_fraction, true, {{1, 1}}},
        {"zeros and exponent each beyond the double range", far_fraction + ", " + far_integer, true, {{0.1, 25}}},
        {"halfway rounds to even", HALFWAY + ", 0", true, {{1, 0}}},
        {"halfway then a digit far out rounds up", HALFWAY + std::string(900, '0') + "1, 0", true,
         {{next_after_one, 0}}},
    };
    for (const auto& c : cases)
        check_scan(c);
}

TEST(city_file, refuses_records_that_are_not_x_comma_y)
{
    // One bad record refuses the whole text, even behind a good one. White space may follow the
    // comma but not precede it, so "1 , 2" fails. In "1, 2, 3" the second comma stands where the
    // next x should begin. "-, 1" fails although "1, -" passes above: a lone sign is let through
    // only where the text ends. The NUL case gives its length, 6, because the string would
    // otherwise stop before the NUL and be a good record.
    const scan_case cases[] = {
        {"heading line", "x, y\n1, 2\n", false, {}},
        {"letters", "1, 2\nabc\n", false, {}},
        {"blank before the comma", "1 , 2\n", false, {}},
        {"semicolon separator", "1; 2\n", false, {}},
        {"blank separator", "1 2\n3 4\n", false, {}},
        {"one number a line", "1\n2\n", false, {}},
        {"comma decimal point", "1,5, 2,5\n", false, {}},
        {"three numbers", "1, 2, 3\n", false, {}},
        {"infinity word", "inf, 0\n", false, {}},
        {"not-a-number word", "0, nan\n", false, {}},
        {"hexadecimal", "0x10, 0\n", false, {}},
        {"sign without digits", "-, 1\n", false, {}},
        {"point without digits", "., 1\n", false, {}},
        {"two points", "1.2.3, 4\n", false, {}},
        {"a NUL byte", std::string("1, 2\n\0", 6), false, {}},
        {"byte-order mark in the middle", "1, 2\n\xEF\xBB\xBF" "3, 4\n", false, {}},
        {"UTF-16 byte-order mark", "\xFF\xFE" "1, 2\n", false, {}},
    };
    for (const auto& c : cases)
        check_scan(c);
}

TEST(city_file, failed_read_leaves_the_table_alone)
{
    city_table table{};
    const std::string good = "7, 8\n";
    ASSERT_TRUE(read_cities_from_memory(good.data(), good.size(), table));
    // The first record is good and the second lacks its comma, so the scan fails only after it has
    // read a whole city. Had it stored cities as it went, city 0 would now have x = 1 and not 7.
    const std::string bad = "1, 2\n3 4\n";
    EXPECT_FALSE(read_cities_from_memory(bad.data(), bad.size(), table));
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.city[0].x, 7);
    EXPECT_EQ(table.city[1].x, 0);
}

// A field that no scan stores is zero on every read, not what an earlier read left there.
TEST(city_file, every_read_starts_from_a_fresh_table)
{
    city_table table{};
    const std::string first = "1, 2\n9, 9\n";
    ASSERT_TRUE(read_cities_from_memory(first.data(), first.size(), table));
    // Stores an x and nothing more. A table not cleared first would keep y = 2 in city 0 and the
    // 9s in city 1.
    const std::string second = "5,";
    ASSERT_TRUE(read_cities_from_memory(second.data(), second.size(), table));
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.city[0].x, 5);
    EXPECT_EQ(table.city[0].y, 0);
    // Clearing reaches past the count: city 1 is outside the one city read, and still must be
    // zero.
    EXPECT_EQ(table.city[1].x, 0);
    EXPECT_EQ(table.city[1].y, 0);
}

}  // namespace
