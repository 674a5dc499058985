// SPDX-License-Identifier: MIT
// The result file "result.txt": the visiting order of the best tour, written by the
// program and read back by the picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/cities.h"

// The text of the result file: a visiting order of count cities, one index a line, each
// line ending in "\n" (which text mode writes as CR LF on Windows).
struct result_text {
    char text[3 * MAX_CITIES + 1];  // "19\n" is the longest line
    std::size_t size;
};
result_text result_text_of(const int32_t* order, int32_t count);

// Writes that text to "result.txt". False when the file cannot be opened or a write to it
// fails.
bool write_result_file(const int32_t* order, int32_t count);

// What is wrong with "result.txt", if anything, checked against the city file's count.
enum class result_fault {
    none,
    missing,          // it cannot be opened or read
    not_a_city,       // a line that is not a city number
    twice,            // a city that came before
    unknown_city,     // a number that is no city of the city file
    not_from_start,   // a first line other than 0
    wrong_count,      // all lines good, but not one for each city
};

struct result_reading {
    result_fault fault = result_fault::none;
    int32_t line = 0;   // the line at fault, counted from 1
    int32_t city = 0;   // the city it names, for twice and unknown_city
    int32_t count = 0;  // how many lines it has, for wrong_count
};

// Reads the visiting order from "result.txt" into order (MAX_CITIES entries): one city
// number a line, as the program writes it, with LF or CR LF line ends; each of city_count
// cities once, city 0 first.
result_reading read_result_file(int32_t city_count, int32_t* order);
