// SPDX-License-Identifier: MIT
// The picture of a tour as the text of an SVG file, made in memory: what tour_picture
// writes to "tour.svg", and what a page can show as it is.
#pragma once

#include <cstddef>
#include <cstdint>

// The words the picture writes, UTF-8 (plain text: no markup): the title is the number of
// cities, then cities (or one_city, for a number of 1), then the length text; city 0's
// label is its number, a blank and start.
struct picture_words {
    const char* cities;
    const char* one_city;
    const char* start;
};

// The picture of the tour through the first city_count cities of the city table in the
// visiting order (city_count entries, city 0 first): the cities as dots labelled with
// their numbers, city 0 marked as the start, and the tour as one closed path with an arrow
// on each step, under a title in the words given with the number of cities and the length
// text as the report prints it. The view fits the cities with a margin, keeps their proportions and has y
// growing upwards; every label stands inside the picture, clear of the others, of the dots
// and of the arrows. Where steps run along the same ground, their arrows stand beside the
// line and are numbered in the visiting order.
//
// Reads nothing but the city table (cities, city_count) and its arguments, and writes no
// file. Gives the SVG text (UTF-8) and its size in bytes, which stay as they are until the
// next call: the same bytes on every build. Null, and a size of 0, where the text would
// not fit its buffer of 64 KiB (20 cities take well under 16 KiB).
const char* tour_svg_text(const int32_t* order, const char* length_text, const picture_words& words,
                          std::size_t* size);

// The first city of the city table that cannot be drawn, a coordinate of it infinite, or -1
// when every one can: tour_svg_text is for cities that all can.
int32_t first_city_not_finite();
