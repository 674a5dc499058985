// SPDX-License-Identifier: MIT
// The length's text as the report and the picture print it: every digit of the exact value,
// on every machine and with every C library (some print seventeen digits and zeros after).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "driver/length_text.h"
#include "search_outcome.h"

namespace {

// Holds length_text to exact strings in two ways. Both tests go through text_of, which lets the
// function fill a char array and returns the characters as a string. One test compares worked
// values with texts written out in full; the other, built only with the GNU C library, compares
// many random doubles with what snprintf prints.
std::string text_of(double length)
{
    // A double can need a sign, 309 digits, a point, six decimals and the closing zero, 318
    // characters, so the size must cover that.
    char text[LENGTH_TEXT_SIZE];
    length_text(length, text);
    return text;
}

TEST(length_text, every_digit_of_the_exact_value_rounded_to_six_decimals)
{
    struct length_case {
        const char* name;
        double length;
        std::string text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Ties show in millionths: 0.0234375 is 23437.5 of them and goes to the even 23438. A negative
    // zero keeps its sign, a NaN drops it.
    const length_case cases[] = {
        {"the unit square", 4, "4.000000"},
        {"zero", 0, "0.000000"},
        {"a negative zero", -0.0, "-0.000000"},
        {"rounded down", 2197.5597531, "2197.559753"},
        {"rounded up", 0.0000005000001, "0.000001"},
        {"rounded up across the point", 9.9999996, "10.000000"},
        // 1/128 is exactly 0.0078125, halfway between two texts: the even one.
        {"a tie to an even last digit, down", 0.0078125, "0.007812"},
        {"a tie to an even last digit, up", 0.0234375, "0.023438"},
        {"just past a tie", from_bits(0x3f80000000000001), "0.007813"},
        {"10^17, the first length a C library may cut", 1e17, "100000000000000000.000000"},
        {"beyond seventeen digits", 123456789012345678.0, "123456789012345680.000000"},
        {"the start value 1e200, just below 10^200",
         1e200,
         "99999999999999996973312221251036165947450327545502362648241750950346848435554075534196338404706251868027512415973"
         "882408182135734368278484639385041047239877871023591066789981811181813306167128854888448.000000"},
        {"the largest double",
         std::numeric_limits<double>::max(),
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514"
         "382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222"
         "948165808559332123348274797826204144723168738177180919299881250404026184124858368.000000"},
        {"the smallest subnormal", from_bits(1), "0.000000"},
        {"the largest subnormal", from_bits(0x000fffffffffffff), "0.000000"},
        {"infinite", inf, "inf"},
        {"infinite below", -inf, "-inf"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"not a number with its sign bit set", -std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts are compared, since as numbers -0.0 equals 0.0 and a NaN equals nothing.
        EXPECT_EQ(text_of(c.length), c.text);
    }
}

#if defined(__GLIBC__)
// The C library of a GNU system prints the exact value: the two agree on every double.
TEST(length_text, is_what_the_gnu_c_library_prints_over_the_whole_range)
{
    std::mt19937_64 random(20261225);
    for (int k = 0; k < 50000; ++k) {
        double length = from_bits(random());
        // Random bit patterns are mostly huge or tiny, so every fourth value is instead a whole
        // number below 10^8 divided by up to 2^39; 3 over 2^7, say, gives the tie 0.0234375.
        if (k % 4 == 0)
            length = std::ldexp(double(random() % 100000000), -int(random() % 40));
        // The GNU library prints -nan when the sign bit is set, where the table above expects nan.
        if (std::isnan(length))
            continue;
        char expected[LENGTH_TEXT_SIZE];
        std::snprintf(expected, sizeof expected, "%lf", length);
        ASSERT_EQ(text_of(length), expected) << std::hexfloat << length;
    }
}
#endif

}  // namespace
