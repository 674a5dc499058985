// The files of the picture of a tour: "result.txt" read back, and "tour.svg" written.
#pragma once

#include <cstdint>

// What is wrong with "result.txt", if anything, checked against the city table.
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
// number a line, as the program writes it, with LF or CR LF line ends; every city of the
// city table once, city 0 first.
result_reading load_result(int32_t* order);

// Writes "tour.svg": the cities as dots labelled with their numbers, city 0 marked as the
// start, and the tour as one closed path in the visiting order with an arrow on each
// step, under a title with the number of cities and the length text. The view fits the
// cities with a margin, keeps their proportions and has y growing upwards; every label
// stands inside the picture, clear of the others, of the dots and of the arrows. Where
// steps run along the same ground, their arrows stand beside the line and are numbered
// in the visiting order. False when the file cannot be written; an older one then stays
// as it was.
bool save_picture(const int32_t* order, const char* length_text);
