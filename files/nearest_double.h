// SPDX-License-Identifier: MIT
// The double nearest to a decimal number: the one part of the city reader that each C++
// library does its own way. One implementation file a library; the build picks it.
#pragma once

// text holds significant digits, the first of them not 0, then "e" and a decimal exponent
// ("15e-1" is 1.5), with no point, no sign and no blank, and a NUL at text[length]. Sets
// value to the nearest double (ties to even) and returns true; returns false, and leaves
// value alone, where that is beyond the largest double or rounds to 0.
bool nearest_double(const char* text, int length, double& value);
