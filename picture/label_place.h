// SPDX-License-Identifier: MIT
// Where a label goes in a picture that already holds other things: near what it names, on
// free ground, and where it had to move away, with a line back to it.
#pragma once

#include "solver/tables.h"

// A point in pixels, y growing downwards.
struct spot {
    double x, y;
};

struct box {
    double left, top, right, bottom;
};

struct segment {
    spot a, b;
};

// A text label: where its text begins on the baseline, and a line back to what it names
// when it had to move away from it.
struct label_place {
    spot at;
    bool leader = false;
    spot leader_from, leader_to;
};

// The box a text's ink may fill when it begins at x on baseline y: its width, and how far
// above and below the baseline it reaches.
struct text_size {
    double width, ascent, descent;
};

constexpr double GAP = 2;   // between any two things a label must keep clear of
constexpr double EDGE = 2;  // between a label and the picture's edge
// A label moved further than this from what it names gets a line back to it.
constexpr double LEADER_AFTER = 8;
// What a label crossing a line of the tour costs, in pixels of moving away instead.
constexpr double CROSSING = 12;

// The width of a text (UTF-8) at a font size, by an estimate wider than the common fonts
// draw it, so that a label kept clear by the estimate is clear on the screen too.
double text_width(const char* text, double size);
text_size measure(const char* text, double size);

// Whether a segment runs through a box, its edges included.
bool crosses(const segment& s, const box& b);

// What is already in the picture: boxes a label must keep clear of, and lines it had
// better not cross: the tour's, and the leaders of the labels placed so far.
struct board {
    double width = 0, height = 0;
    box taken[4 * MAX_CITIES + 1];
    int taken_count = 0;
    segment lines[3 * MAX_CITIES];
    int line_count = 0;

    void take(const box& b) { taken[taken_count++] = b; }
    void draw(spot a, spot b) { lines[line_count++] = {a, b}; }
    // Inside the picture and clear of every box taken.
    bool free(const box& b) const;
    // How many lines run through the box.
    int crossings(const box& b) const;
};

// The line back from a label in the box to what it names (the anchor): from just outside
// the anchor's middle, the way to the nearest point of the label, to just before it.
segment leader_line(const box& anchor, const box& label);

// Puts a text close to what it names (the anchor box), where it is free, preferring the
// place whose middle is nearest to ideal: ring after ring round the anchor, each candidate
// touching the ring from outside, scored by its ring's distance, an eighth of its middle's
// distance from ideal, and CROSSING for each line through it. A place further off than
// LEADER_AFTER gets a leader. The label's box is taken and its leader drawn. False when no
// place in the picture is free; the label then stands at ideal.
bool place_label(board& picture, const box& anchor, const text_size& size, spot ideal, label_place& placed);
