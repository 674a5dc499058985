// SPDX-License-Identifier: MIT
// Where a label goes in a picture that already holds other things: near what it names, on
// free ground, and where it had to move away, with a line back that crosses nothing.
#pragma once

#include "picture/geometry.h"
#include "solver/cities.h"

// A text label: where its text begins on the baseline (or ends, for a label whose text
// is aligned to its right, as in a column left of what it names), and a line back to what
// it names when it had to move away from it.
struct label_place {
    spot at;
    bool ends_at = false;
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
// Where several labels stand off what they name, at least so far, so their leaders spread.
constexpr double FAN = 16;
// What a label crossing a line of the tour costs, in pixels of moving away instead.
constexpr double CROSSING = 12;

// The width of a text (UTF-8) at a font size, by an estimate wider than the common fonts
// draw it, so that a label kept clear by the estimate is clear on the screen too.
double text_width(const char* text, double size);
text_size measure(const char* text, double size);

// Whether two boxes share some of their area.
bool overlap(const box& a, const box& b);
// Whether a segment runs through a box, its edges included.
bool crosses(const segment& s, const box& b);

// What is already in the picture: boxes a label must keep clear of, lines of the tour it
// had better not cross, and the leaders of the labels placed so far, which no later label
// should stand across.
struct board {
    double width = 0, height = 0;
    box taken[4 * MAX_CITIES + 1];
    int taken_count = 0;
    segment lines[MAX_CITIES];
    int line_count = 0;
    segment leaders[2 * MAX_CITIES];
    int leader_count = 0;

    void take(const box& b) { taken[taken_count++] = b; }
    void draw(spot a, spot b) { lines[line_count++] = {a, b}; }
    // Inside the picture and clear of every box taken.
    bool free(const box& b) const;
    // How many lines of the tour run through the box.
    int crossings(const box& b) const;
    // How many leaders run through the box.
    int leaders_through(const box& b) const;
};

// The line back from a label in the box to what it names (the anchor): from just outside
// the anchor's middle, the way to the nearest point of the label, to just before it.
segment leader_line(const box& anchor, const box& label);

// A text to place: the box of what it names, and its size.
struct label_text {
    box anchor;
    text_size size;
};

// What the texts make one under the other: the box round all their anchors, and the
// block's width and height.
struct text_block {
    box around;
    double width, height;
};
text_block block_of(const label_text* texts, int count);

// Puts the texts close to what they name, one under the other in the order given, as one
// block on free ground, aligned on the side that faces their anchors so that each leader
// ends where its text's ink does. A lone text further off than LEADER_AFTER gets a leader;
// several (the cities of one spot) stand at least FAN off, each with its leader.
//
// The candidates lie ring after ring round the box of all the anchors, each touching the
// ring from outside. Of those where no earlier leader runs through the block and each
// leader of its own runs through no other text and no box of the board but those that
// overlap an anchor of the block (the dots drawn over one another where the leaders
// start), it takes the one of the least score: its ring's distance, an eighth of its
// middle's distance from ideal, and CROSSING for each line of the tour through it. Only
// where the picture has no such place, it takes the one with the fewest such crossings.
//
// The texts' boxes are taken and their leaders drawn. False when no free place is left in
// the picture; the block then stands at ideal.
bool place_labels(board& picture, const label_text* texts, int count, spot ideal, label_place* placed);
