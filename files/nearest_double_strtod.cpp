// SPDX-License-Identifier: MIT
// The nearest double by strtod, for WebAssembly: its C++ library has no std::from_chars for
// doubles, and its C library's strtod rounds correctly and knows only the C locale (and the
// text has no point for a locale to read otherwise).
#include "files/nearest_double.h"

#include <cmath>
#include <cstdlib>

bool nearest_double(const char* text, int, double& value)
{
    double nearest = std::strtod(text, nullptr);
    // The digits are never all 0, so 0 and infinity here mean beyond the double range.
    if (nearest == 0 || std::isinf(nearest))
        return false;
    value = nearest;
    return true;
}
