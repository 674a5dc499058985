// SPDX-License-Identifier: MIT
// A length in fixed notation from its exact value. A double is m * 2^e with a whole m; its
// exact decimal value is m * 2^e where e >= 0, and m * 5^s / 10^s where e = -s < 0, so the
// digits come from whole numbers multiplied by 2 or 5 alone, and rounding to six decimals
// is decided on digits that are all known. Nothing here asks the C library to format a
// double: some print only seventeen digits and zeros after them.
#include "driver/length_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A whole number in limbs of nine decimal digits, the lowest first: up to 5^1074 * 2^53,
// 767 digits.
struct decimal_digits {
    static constexpr uint32_t LIMB = 1000000000;
    uint32_t limb[90];
    int count = 0;

    explicit decimal_digits(uint64_t value)
    {
        do {
            limb[count++] = static_cast<uint32_t>(value % LIMB);
            value /= LIMB;
        } while (value > 0);
    }

    void times(uint32_t factor)
    {
        uint64_t carry = 0;
        for (int k = 0; k < count; ++k) {
            uint64_t product = uint64_t(limb[k]) * factor + carry;
            limb[k] = static_cast<uint32_t>(product % LIMB);
            carry = product / LIMB;
        }
        for (; carry > 0; carry /= LIMB)
            limb[count++] = static_cast<uint32_t>(carry % LIMB);
    }

    // Multiplies by base^power, in steps whose factor stays below 2^32.
    void times_power(uint32_t base, int power, uint32_t step, int per_step)
    {
        for (; power >= per_step; power -= per_step)
            times(step);
        for (; power > 0; --power)
            times(base);
    }

    // The digit of 10^place, 0 above the highest.
    int at(int place) const
    {
        if (place < 0 || place / 9 >= count)
            return 0;
        uint32_t in_limb = limb[place / 9];
        for (int k = place % 9; k > 0; --k)
            in_limb /= 10;
        return int(in_limb % 10);
    }

    int digits() const
    {
        int highest = 0;
        for (uint32_t top = limb[count - 1]; top > 0; top /= 10)
            ++highest;
        return 9 * (count - 1) + (highest > 0 ? highest : 1);
    }
};

constexpr int DECIMALS = 6;

}  // namespace

void length_text(double length, char* text)
{
    if (std::isnan(length)) {
        std::strcpy(text, "nan");
        return;
    }
    char* out = text;
    if (std::signbit(length))
        *out++ = '-';
    length = std::fabs(length);
    if (std::isinf(length)) {
        std::strcpy(out, "inf");
        return;
    }
    // length = m * 2^e, m below 2^53.
    int e = 0;
    double fraction = std::frexp(length, &e);
    uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
    e -= 53;
    // Each factor 2 of m taken out saves a factor 5 below: at most 767 digits then.
    for (; m != 0 && m % 2 == 0 && e < 0; m /= 2)
        ++e;
    decimal_digits value(m);
    // The value is value * 10^-scale from here on: 2^e, or 5^s / 10^s.
    int scale = e < 0 ? -e : 0;
    if (e > 0)
        value.times_power(2, e, uint32_t(1) << 31, 31);
    else
        value.times_power(5, scale, 1220703125, 13);

    // The digits that stay: from 10^(scale - DECIMALS) up; those below are rounded away,
    // to nearest, ties to an even last digit.
    int lowest = scale - DECIMALS;
    bool up = false;
    if (lowest > 0) {
        int first_dropped = value.at(lowest - 1);
        bool rest_zero = true;
        for (int place = 0; place < lowest - 1 && rest_zero; ++place)
            rest_zero = value.at(place) == 0;
        up = first_dropped > 5 || (first_dropped == 5 && (!rest_zero || value.at(lowest) % 2 == 1));
    }
    // The kept digits, the highest first, with at least one before the point; rounding up
    // may carry into a new highest digit.
    unsigned char kept[820];
    int count = 0;
    int highest = value.digits() - 1 > lowest + DECIMALS ? value.digits() - 1 : lowest + DECIMALS;
    for (int place = lowest; place <= highest; ++place)
        kept[count++] = static_cast<unsigned char>(value.at(place));
    for (int k = 0; up && k < count; ++k) {
        up = kept[k] == 9;
        kept[k] = up ? 0 : kept[k] + 1;
    }
    if (up)
        kept[count++] = 1;
    while (count > DECIMALS + 1 && kept[count - 1] == 0)
        --count;
    for (int k = count - 1; k >= 0; --k) {
        *out++ = static_cast<char>('0' + kept[k]);
        if (k == DECIMALS)
            *out++ = '.';
    }
    *out = '\0';
}
