// SPDX-License-Identifier: MIT
// Where each part of the picture of a tour goes: the cities' dots, the lines of the title,
// the arrows on the steps and every label, each label inside the picture and clear of the
// others, of the dots and of the arrows. Pixels, with y growing downwards.
#pragma once

#include <cstdint>

#include "picture/label_place.h"
#include "solver/cities.h"

// A step's arrow, a chevron from one wing over the tip to the other; a step too short for
// one has none.
struct arrow_place {
    bool drawn = false;
    spot wing_a, tip, wing_b;
    label_place number;  // the step's number, 1 for the step out of city 0
};

// How the title goes on over several lines where it is wider than the picture: its first
// line takes first bytes of the length text after the words, each further line per_line
// more, on lines lines in all.
struct title_break {
    int lines = 1;
    int first = 0;
    int per_line = 0;
};

// The tour a picture shows: the cities, the visiting order of all count of them, its first
// city the start, and whether the last step leads back to the start (a closed tour) or the
// tour ends at its last city (an open path).
struct drawn_tour {
    const city_point* cities;
    int32_t count;
    const int32_t* order;
    bool closed = true;
};

// How many steps the tour has: one to each city after the first, and one back for a
// closed tour of two cities or more. Step k leads from order[k] to order[(k + 1) % count].
inline int32_t steps_of(const drawn_tour& tour)
{
    return tour.count < 2 ? 0 : tour.closed ? tour.count : tour.count - 1;
}

struct tour_layout {
    double width, height;
    spot city[MAX_CITIES];
    label_place label[MAX_CITIES];
    arrow_place arrow[MAX_CITIES];  // arrow k: the step from order[k] to the next city
    // Some steps run along the same ground, so the arrows stand beside the line, on the
    // right of the way they go, and each has its step's number.
    bool numbered = false;
    title_break title;
};

// The sizes the layout reckons with, for the writer to draw at.
constexpr int TITLE_SIZE = 18;        // the title's font size
constexpr int TITLE_LINE = 24;        // from one line of the title to the next
constexpr int LABEL_SIZE = 14;        // a city's number
constexpr int NUMBER_SIZE = 12;       // a step's number
constexpr double TITLE_LEFT = 16;
constexpr double TITLE_BASELINE = 28;

// Lays out the picture of the tour, under a title of the words (UTF-8) followed by the
// length text; the start's label is its number and start_label.
tour_layout lay_out_tour(const drawn_tour& tour, const char* title_words, const char* start_label,
                         const char* length_text);

// The rules the layout goes by, each a plain function of its inputs.

// The title in a picture of this width: the words and the length on one line where they
// fit, else the length on a line of its own where it fits one, else broken where each line
// is full, so a length of 300 digits is read as well as one of ten.
title_break break_title(double width, const char* title_words, const char* length_text);

// The picture's size, its title and each point's spot for one margin round the points'
// box: one scale for both axes, the larger side of the box 800 pixels, y growing upwards,
// and a picture at least 360 wide. Points up to the largest double apart fit as well as
// any. Fills width, height, city and title of the view.
void fit_cities(const city_point* points, int32_t count, double margin, const char* title_words,
                const char* length_text, tour_layout& view);

// Whether two steps, a to b and c to d, run along the same ground: side by side, closer
// than a line's width and its arrows, over more than a few pixels.
bool share_ground(spot a, spot b, spot c, spot d);
