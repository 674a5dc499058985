// Temporary: the picture of a search for the page, until the picture library lands.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>

#include "picture/picture_messages.h"
#include "picture/tour_svg.h"
#include "solver/tables.h"

// Gives either the picture's bytes for best_tour or, where a city has an infinite or NaN
// coordinate, a message made with the first such city's index; drawn tells which.
struct picture_text {
    const char* data;
    std::size_t size;
    bool drawn;
};

inline picture_text picture_of_search(const char* length_text)
{
    // Static because the result still points into it after the return; the next failing call
    // overwrites it.
    static char message[256];
    for (int32_t k = 0; k < city_count; ++k) {
        if (!std::isfinite(cities[k].x) || !std::isfinite(cities[k].y)) {
            int n = std::snprintf(message, sizeof message, TEXT_PICTURE_NOT_FINITE, int(k));
            return {message, std::size_t(n), false};
        }
    }
    std::size_t size = 0;
    const char* data = picture_bytes(best_tour, length_text, size);
    return {data, size, true};
}
