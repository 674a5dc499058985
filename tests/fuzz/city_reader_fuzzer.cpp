// SPDX-License-Identifier: MIT
// Fuzzing the city reader with arbitrary bytes. For every input: the scan returns, reads
// nothing past the input (the sanitizers see to that), gives 1 to 20 cities when it
// succeeds, and gives the same outcome however the bytes arrive. For short inputs made of
// the characters of numbers and records, it must also agree with the C library's own
// "%lf, %lf\n" scan, run in the reader's loop: the same cities when every scan fits or
// meets the end of the text, a failure when one stops at a character that does not fit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/city_file.h"
#include "testing/testing.h"

namespace {

struct outcome {
    bool read;
    int32_t count;
    city_point table[MAX_CITIES];
};

outcome take_outcome(bool read, const city_table& cities)
{
    outcome result;
    result.read = read;
    result.count = cities.count;
    std::memcpy(result.table, cities.city, sizeof cities.city);
    return result;
}

bool same(const outcome& a, const outcome& b)
{
    if (a.read != b.read)
        return false;
    return !a.read || (a.count == b.count && std::memcmp(a.table, b.table, sizeof a.table) == 0);
}

// A source that hands the bytes over one at a time, so every refill boundary is tried.
struct trickle {
    const unsigned char* data;
    std::size_t size;
    std::size_t given;
};

bool refill_one_byte(byte_reader& in)
{
    auto* source = static_cast<trickle*>(in.source);
    if (source->given == source->size)
        return false;
    in.next = source->data + source->given;
    in.end = in.next + 1;
    ++source->given;
    return true;
}

bool in_model_alphabet(const unsigned char* data, std::size_t size)
{
    for (std::size_t k = 0; k < size; ++k) {
        if (!std::strchr("0123456789.,+-eE \t\n\r", data[k]) || data[k] == 0)
            return false;
        // An exponent letter that no digit follows: the C library and the reader differ
        // there on purpose (the reader takes the letter into the number).
        if (data[k] == 'e' || data[k] == 'E') {
            std::size_t next = k + 1;
            if (next < size && (data[next] == '+' || data[next] == '-'))
                ++next;
            if (next >= size || data[next] < '0' || data[next] > '9')
                return false;
        }
    }
    return true;
}

// The reader's loop over the C library's scan.
outcome model(const unsigned char* data, std::size_t size)
{
    outcome result = {};
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    if (size == 0) {
        result.read = true;
        result.count = 1;
        return result;
    }
    std::FILE* file = fmemopen(text.data(), size, "r");
    if (!file)
        std::abort();
    int32_t count = 0;
    do {
        int got = std::fscanf(file, "%lf, %lf\n", &result.table[count].x, &result.table[count].y);
        if (got != 2 && !std::feof(file)) {
            std::fclose(file);
            result.read = false;
            return result;
        }
        ++count;
    } while (!std::feof(file) && count < MAX_CITIES);
    std::fclose(file);
    result.read = true;
    result.count = count;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // An exact copy on the heap, so that a read past the input is caught.
    std::vector<unsigned char> bytes(data, data + size);
    const unsigned char* input = bytes.empty() ? nullptr : bytes.data();

    city_table cities{};
    outcome whole = take_outcome(read_cities_from_memory(input, size, cities), cities);
    if (whole.read && (whole.count < 1 || whole.count > MAX_CITIES))
        std::abort();

    city_table trickled_cities{};
    trickle source = {input, size, 0};
    byte_reader in;
    in.refill = refill_one_byte;
    in.source = &source;
    outcome trickled = take_outcome(read_cities(in, trickled_cities), trickled_cities);
    if (!same(whole, trickled))
        std::abort();

    if (size <= 64 && in_model_alphabet(input, size)) {
        outcome expected = model(input, size);
        if (!same(whole, expected)) {
            std::fprintf(stderr, "reader: %s, %d cities; C library scan: %s, %d cities\n",
                         whole.read ? "read" : "refused", whole.count, expected.read ? "read" : "refused",
                         expected.count);
            std::abort();
        }
    }
    return 0;
}
