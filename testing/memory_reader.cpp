// SPDX-License-Identifier: MIT
// The city file's record scan over bytes in memory, for the tests.
#include "files/city_file.h"
#include "testing/testing.h"

bool read_cities_from_memory(const void* data, std::size_t size, city_table& cities)
{
    byte_reader in;
    in.next = static_cast<const unsigned char*>(data);
    in.end = in.next + size;
    return read_cities(in, cities);
}
