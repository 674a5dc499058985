// SPDX-License-Identifier: MIT
// A tour length as the report prints it: in fixed notation with six decimals, every digit
// of its exact value, the same on every machine whatever its C library does.
#pragma once

#include <cstddef>

// The longest text: the largest double has 309 digits before the point, then the point and
// six decimals, and the end of the text.
constexpr std::size_t LENGTH_TEXT_SIZE = 320;

// Writes the length into text (LENGTH_TEXT_SIZE bytes) as "%lf" prints it with the C
// library of a GNU system: the exact value rounded to six decimals, ties to even, a "-"
// before a negative value (-0 too), "inf" or "-inf", and "nan" for any value that is not
// a number, whose sign bit processors set differently.
void length_text(double length, char* text);
