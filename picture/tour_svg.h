// SPDX-License-Identifier: MIT
// The picture of a tour as the text of an SVG file, made in memory: what tour_picture
// writes to "tour.svg", and what a page can show as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/tour_layout.h"

// The words the picture writes, UTF-8 (plain text: no markup): the title is the number of
// cities, then cities (or one_city, for a number of 1), then the length text; the start's
// label is its number, a blank and start.
struct picture_words {
    const char* cities;
    const char* one_city;
    const char* start;
};

// The picture of the tour: the cities as dots labelled with their numbers, the start
// marked, and the tour as one path (closed, or open at its last city) with an arrow on
// each step, under a title in the words given with the number of cities and the length
// text as the report prints it. The view fits the cities with a margin, keeps their
// proportions and has y growing upwards; every label stands inside the picture, clear of
// the others, of the dots and of the arrows. Where steps run along the same ground, their
// arrows stand beside the line and are numbered in the visiting order.
//
// Reads nothing but its arguments, and writes no file. Gives the SVG text (UTF-8) and its
// size in bytes, which stay as they are until the next call: the same bytes on every
// build. Null, and a size of 0, where the text would not fit its buffer of 64 KiB.
const char* tour_svg_text(const drawn_tour& tour, const char* length_text, const picture_words& words,
                          std::size_t* size);

// The first of count cities that cannot be drawn, a coordinate of it infinite, or -1 when
// every one can: tour_svg_text is for cities that all can.
int32_t first_city_not_finite(const city_point* cities, int32_t count);
