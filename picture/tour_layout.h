// SPDX-License-Identifier: MIT
// Where each part of the picture of a tour goes: the cities' dots, the lines of the title,
// the arrows on the steps and every label, each label inside the picture and clear of the
// others, of the dots and of the arrows. Pixels, with y growing downwards.
#pragma once

#include <cstdint>

#include "solver/tables.h"

struct spot {
    long double x, y;
};

// A text label: where its text begins on the baseline, and a line back to what it names
// when it had to move away from it.
struct label_place {
    spot at;
    bool leader = false;
    spot leader_from, leader_to;
};

// A step's arrow, a chevron from one wing over the tip to the other; a step too short for
// one has none.
struct arrow_place {
    bool drawn = false;
    spot wing_a, tip, wing_b;
    label_place number;  // the step's number, 1 for the step out of city 0
};

struct tour_layout {
    long double width, height;
    spot city[MAX_CITIES];
    label_place label[MAX_CITIES];
    arrow_place arrow[MAX_CITIES];  // arrow k: the step from order[k] to the next city
    // Some steps run along the same ground, so the arrows stand beside the line, on the
    // right of the way they go, and each has its step's number.
    bool numbered = false;
    // The title: its first line takes title_first bytes of the length text after the
    // words, each further line title_per_line more, on title_lines lines in all.
    int title_lines = 1;
    int title_first = 0;
    int title_per_line = 0;
};

// The sizes the layout reckons with, for the writer to draw at.
constexpr int TITLE_SIZE = 18;        // the title's font size
constexpr int TITLE_LINE = 24;        // from one line of the title to the next
constexpr int LABEL_SIZE = 14;        // a city's number
constexpr int NUMBER_SIZE = 12;       // a step's number
constexpr long double TITLE_LEFT = 16;
constexpr long double TITLE_BASELINE = 28;

// Lays out the picture of the tour through the first city_count cities in the visiting
// order, under a title of the words (UTF-8) followed by the length text.
tour_layout lay_out_tour(const int32_t* order, const char* title_words, const char* length_text);
