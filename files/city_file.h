// SPDX-License-Identifier: MIT
// The city file "citys.txt": reading the cities into the city table.
#pragma once

#include <cstddef>

// Reads "citys.txt" from the working directory into cities and city_count. False when the
// file cannot be opened or read, or holds a record that is not "x, y"; then nothing changed.
bool load_cities();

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

// The record scan behind load_cities, over any byte source: the cities it reads go to
// cities and city_count only when it returns true.
bool read_cities(byte_reader& in);

// The same scan over bytes in memory.
bool read_cities_from_memory(const void* data, std::size_t size);
