// SPDX-License-Identifier: MIT
// The city file "citys.txt": reading the cities into a city table.
#pragma once

#include "solver/cities.h"

// Reads "citys.txt" from the working directory into a fresh table: the cities in file
// order and their count, every field that no scan stored at zero. False when the file
// cannot be opened or read, or holds a record that is not "x, y"; then cities is as it was.
bool read_city_file(city_table& cities);

// A source of bytes for the record scan: a buffer window that refill moves on.
struct byte_reader {
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;
    // Sets a new window; false at the end of the input, or on a read error (which sets failed).
    bool (*refill)(byte_reader& reader) = nullptr;
    void* source = nullptr;
    bool at_end = false;  // a read has met the end of the text
    bool failed = false;  // a read error
};

// The record scan behind read_city_file, over any byte source, into a fresh table: the
// cities it reads go to cities only when it returns true.
bool read_cities(byte_reader& in, city_table& cities);
