// SPDX-License-Identifier: MIT
// Reading the city file into the city table.
//
// Each record is "x, y": a number, a comma right after it, white space of any amount, a
// second number, and white space of any amount, line ends included. The scan is our own
// rather than the C library's so that "inf", "nan", hexadecimal numbers and the locale's
// decimal point are never taken for numbers.
#include "files/city_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/nearest_double.h"

namespace {

// Enough significant digits to round any decimal number correctly (a halfway point between
// two doubles has at most 767), plus one digit that stands for all that were dropped.
constexpr int KEPT_DIGITS = 800;
// The shift and the written exponent each stop growing here, which no real file reaches:
// their sum stays exact for any number shorter than 10^17 digits.
constexpr int64_t COUNT_LIMIT = 100000000000000000;
// Far beyond where any kept digits could bring a value back into the double range.
constexpr int64_t EXPONENT_LIMIT = 100000;

constexpr int END = -1;
constexpr unsigned char CTRL_Z = 0x1A;

int peek(byte_reader& in)
{
    if (in.at_end)
        return END;
    if (in.next == in.end && !(in.refill && in.refill(in))) {
        in.at_end = true;
        return END;
    }
    // Text mode on Windows ends the text at Ctrl-Z; files made there read the same here.
    if (*in.next == CTRL_Z) {
        in.at_end = true;
        return END;
    }
    return *in.next;
}

void advance(byte_reader& in)
{
    ++in.next;
}

bool is_white(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

void skip_white(byte_reader& in)
{
    while (is_white(peek(in)))
        advance(in);
}

int64_t clamp(int64_t value, int64_t limit)
{
    return value > limit ? limit : value < -limit ? -limit : value;
}

int64_t saturate(int64_t value)
{
    return clamp(value, COUNT_LIMIT);
}

// The significant digits of a number, with the power of ten that scales them.
struct decimal {
    char digits[KEPT_DIGITS + 1];
    int count = 0;
    int64_t shift = 0;  // the value is the digits, read as a whole number, times 10^shift
    bool dropped_nonzero = false;
};

void take_digit(decimal& number, int c, bool after_point)
{
    if (number.count == 0 && c == '0') {
        if (after_point)
            number.shift = saturate(number.shift - 1);
        return;
    }
    if (number.count < KEPT_DIGITS) {
        number.digits[number.count++] = static_cast<char>(c);
        if (after_point)
            number.shift = saturate(number.shift - 1);
        return;
    }
    if (c != '0')
        number.dropped_nonzero = true;
    if (!after_point)
        number.shift = saturate(number.shift + 1);
}

double to_double(decimal& number, bool negative, int64_t exponent)
{
    if (number.count == 0)
        return negative ? -0.0 : 0.0;
    if (number.dropped_nonzero) {
        // Any digit beyond the kept ones only has to keep the value off a halfway point.
        number.digits[number.count++] = '1';
        number.shift = saturate(number.shift - 1);
    }
    int64_t scale = clamp(number.shift + exponent, EXPONENT_LIMIT);
    char text[KEPT_DIGITS + 32];
    std::memcpy(text, number.digits, number.count);
    int length = number.count;
    length += std::snprintf(text + length, sizeof text - length, "e%lld", static_cast<long long>(scale));
    double value = 0.0;
    if (!nearest_double(text, length, value)) {
        // Beyond the double range: infinity; below it: zero.
        bool huge = number.count + scale > 0;
        value = huge ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

// Reads one number: a sign, digits with at most one decimal point (one digit at least), and
// an exponent whose letter is taken in even when no digit follows it.
bool scan_number(byte_reader& in, double& value)
{
    bool negative = false;
    int c = peek(in);
    if (c == '+' || c == '-') {
        negative = c == '-';
        advance(in);
        c = peek(in);
    }
    decimal number;
    bool seen_digit = false;
    for (; is_digit(c); c = peek(in)) {
        take_digit(number, c, false);
        seen_digit = true;
        advance(in);
    }
    if (c == '.') {
        advance(in);
        for (c = peek(in); is_digit(c); c = peek(in)) {
            take_digit(number, c, true);
            seen_digit = true;
            advance(in);
        }
    }
    if (!seen_digit)
        return false;
    int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        advance(in);
        c = peek(in);
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent_negative = c == '-';
            advance(in);
            c = peek(in);
        }
        for (; is_digit(c); c = peek(in)) {
            exponent = saturate(exponent * 10 + (c - '0'));
            advance(in);
        }
        if (exponent_negative)
            exponent = -exponent;
    }
    value = to_double(number, negative, exponent);
    return true;
}

enum class record { read, ends_file, malformed };

// One scan of "%lf, %lf\n". A scan that meets the end of the text stores what it has read so
// far; one that stops at a character that does not fit is malformed.
record scan_record(byte_reader& in, city_point& city)
{
    skip_white(in);
    double value;
    if (!scan_number(in, value))
        return in.at_end ? record::ends_file : record::malformed;
    city.x = value;
    if (peek(in) != ',')
        return in.at_end ? record::ends_file : record::malformed;
    advance(in);
    skip_white(in);
    if (!scan_number(in, value))
        return in.at_end ? record::ends_file : record::malformed;
    city.y = value;
    skip_white(in);
    return record::read;
}

void skip_byte_order_mark(byte_reader& in)
{
    static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    // A lone first byte of the mark cannot begin a number either, so stopping part way
    // through leaves a record that is malformed anyway.
    for (unsigned char byte : mark) {
        if (peek(in) != byte)
            return;
        advance(in);
    }
}

struct file_source {
    std::FILE* file;
    unsigned char buffer[1 << 16];
};

bool refill_from_file(byte_reader& in)
{
    auto* source = static_cast<file_source*>(in.source);
    std::size_t got = std::fread(source->buffer, 1, sizeof source->buffer, source->file);
    if (got == 0) {
        if (std::ferror(source->file))
            in.failed = true;
        return false;
    }
    in.next = source->buffer;
    in.end = source->buffer + got;
    return true;
}

}  // namespace

bool read_cities(byte_reader& in, city_table& cities)
{
    // Every read starts from a table of zeros: a field that no scan stores is zero, whatever
    // an earlier read left.
    city_table read{};
    skip_byte_order_mark(in);
    // The first scan always runs, even where looking for the mark has met the end already:
    // an empty file is one city at the table's start value.
    int32_t count = 0;
    do {
        if (scan_record(in, read.city[count]) == record::malformed)
            return false;
        ++count;
    } while (!in.at_end && count < MAX_CITIES);
    if (in.failed)
        return false;
    read.count = count;
    cities = read;
    return true;
}

bool read_city_file(city_table& cities)
{
    static file_source source;
    source.file = std::fopen("citys.txt", "r");
    if (!source.file)
        return false;
    byte_reader in;
    in.refill = refill_from_file;
    in.source = &source;
    bool read = read_cities(in, cities);
    std::fclose(source.file);
    return read;
}
