// SPDX-License-Identifier: MIT
// The nearest double by std::from_chars, which rounds correctly and knows no locale.
#include "files/nearest_double.h"

#include <charconv>

bool nearest_double(const char* text, int length, double& value)
{
    auto [end, error] = std::from_chars(text, text + length, value);
    (void)end;
    return error != std::errc::result_out_of_range;
}
