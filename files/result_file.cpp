// SPDX-License-Identifier: MIT
// The result file: written by the program, and read back, checked line by line, by the picture.
#include "files/result_file.h"

#include <cstdio>


namespace {

// More digits than this are no city number of a file of at most 20 cities.
constexpr int LONGEST_NUMBER = 9;

// One line and its line end (LF, or CR LF): its number, or -1 when it is not one. Reading
// stops at the first byte that shows the line is no number, so an endless line (a link to
// /dev/zero) costs no more than a short one.
int32_t read_line(std::FILE* file, bool& at_end)
{
    int32_t number = 0;
    int digits = 0;
    at_end = false;
    for (;;) {
        int c = std::getc(file);
        if (c == EOF) {
            at_end = true;
            break;
        }
        if (c == '\n')
            break;
        if (c == '\r') {
            if (std::getc(file) != '\n')
                return -1;
            break;
        }
        if (c < '0' || c > '9' || ++digits > LONGEST_NUMBER)
            return -1;
        number = number * 10 + (c - '0');
    }
    return digits == 0 ? -1 : number;
}

}  // namespace

result_reading read_result_file(int32_t city_count, int32_t* order)
{
    result_reading reading;
    std::FILE* file = std::fopen("result.txt", "rb");
    if (!file) {
        reading.fault = result_fault::missing;
        return reading;
    }
    bool seen[MAX_CITIES] = {};
    // Reading ends at the first fault. A line past the last city is one: it names a city
    // that came before, or none. So no more than city_count + 1 lines are ever read, at
    // most MAX_CITIES + 1, however long the file.
    for (bool at_end = false; !at_end && reading.fault == result_fault::none;) {
        // The last line may go without a line end; a line end closing the file adds none.
        int c = std::getc(file);
        if (c == EOF)
            break;
        std::ungetc(c, file);
        int32_t city = read_line(file, at_end);
        int32_t line = ++reading.count;
        reading.line = line;
        reading.city = city;
        if (city < 0) {
            reading.fault = result_fault::not_a_city;
        } else if (line == 1 && city != 0) {
            reading.fault = result_fault::not_from_start;
        } else if (city >= city_count) {
            reading.fault = result_fault::unknown_city;
        } else if (seen[city]) {
            reading.fault = result_fault::twice;
        } else {
            seen[city] = true;
            order[line - 1] = city;
        }
    }
    if (std::ferror(file) && reading.fault == result_fault::none)
        reading.fault = result_fault::missing;
    std::fclose(file);
    if (reading.fault == result_fault::none && reading.count != city_count)
        reading.fault = result_fault::wrong_count;
    return reading;
}

result_text result_text_of(const int32_t* order, int32_t count)
{
    result_text result;
    result.text[0] = '\0';
    result.size = 0;
    for (int32_t k = 0; k < count; ++k)
        result.size += std::size_t(std::snprintf(result.text + result.size, sizeof result.text - result.size, "%d\n",
                                                 static_cast<int>(order[k])));
    return result;
}

bool write_result_file(const int32_t* order, int32_t count)
{
    result_text result = result_text_of(order, count);
    std::FILE* file = std::fopen("result.txt", "w");
    if (!file)
        return false;
    bool written = std::fwrite(result.text, 1, result.size, file) == result.size;
    // A full disk shows only when the buffer goes out: at the flush, or at the close.
    written = std::fflush(file) == 0 && !std::ferror(file) && written;
    return std::fclose(file) == 0 && written;
}
