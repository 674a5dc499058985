// Reading "result.txt" back: the visiting order the program wrote, checked line by line.
#include <cstdio>

#include "../solver/tables.h"
#include "tour_files.h"

namespace {

// More digits than this are no city number of a file of at most 20 cities.
constexpr int LONGEST_NUMBER = 9;

// One line without its line end (LF, or CR LF): its number, or -1 when it is not one.
int32_t read_line(std::FILE* file, bool& at_end)
{
    int32_t number = 0;
    int digits = 0;
    bool other = false;
    int c;
    while ((c = std::getc(file)) != EOF && c != '\n') {
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') {
                c = next;
                break;
            }
            if (next != EOF)
                std::ungetc(next, file);
            other = true;
        } else if (c >= '0' && c <= '9') {
            if (++digits <= LONGEST_NUMBER)
                number = number * 10 + (c - '0');
        } else {
            other = true;
        }
    }
    at_end = c == EOF;
    return digits == 0 || digits > LONGEST_NUMBER || other ? -1 : number;
}

}  // namespace

result_reading load_result(int32_t* order)
{
    result_reading reading;
    std::FILE* file = std::fopen("result.txt", "rb");
    if (!file) {
        reading.fault = result_fault::missing;
        return reading;
    }
    bool seen[MAX_CITIES] = {};
    bool at_end = false;
    while (!at_end) {
        // The last line may go without a line end; a line end closing the file adds none.
        int c = std::getc(file);
        if (c == EOF)
            break;
        std::ungetc(c, file);
        int32_t city = read_line(file, at_end);
        int32_t line = ++reading.count;
        if (reading.fault != result_fault::none)
            continue;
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
            // Each city at most once: never more lines get here than there are cities.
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
