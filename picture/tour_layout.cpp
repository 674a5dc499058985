// SPDX-License-Identifier: MIT
// The layout of the picture of a tour. Text is measured by an estimate wider than the
// common fonts draw it, so a label kept clear by the estimate is clear on the screen too.
// Only +, -, *, /, comparisons and square roots, all exact or correctly rounded: the same
// picture, bit for bit, on every build.
#include "picture/tour_layout.h"

#include <cmath>
#include <cstring>

namespace {

// The larger side of the cities' box, the room around it for the dots and their labels,
// and the band at the top for one line of the title, in pixels.
constexpr long double DRAWN = 800;
constexpr long double MARGIN = 48;
constexpr long double TITLE = 40;
// Narrow boxes (one city, cities on one vertical line) still leave room for the title.
constexpr long double NARROWEST = 360;
// Where labels do not fit, the layout starts again with this much more room all round.
constexpr long double MORE_MARGIN = 32;
constexpr int ATTEMPTS = 8;

constexpr long double DOT = 4;    // a city's dot
constexpr long double RING = 10;  // the ring round the start, its stroke included
constexpr long double ARROW = 6;  // a chevron's half width; it is twice as long
constexpr long double GAP = 2;    // between any two things a label must keep clear of
constexpr long double EDGE = 2;   // between a label and the picture's edge
// An arrow of a step that shares its ground stands this far to the right of the line.
constexpr long double BESIDE = 9;
// A label moved further than this from what it names gets a line back to it.
constexpr long double LEADER_AFTER = 8;
// What a label crossing a line of the tour costs, in pixels of moving away instead.
constexpr long double CROSSING = 12;

// Advances as a share of the font size: a digit or letter, a blank, a Chinese character.
// DejaVu Sans, the widest of the usual sans-serif fonts, draws a digit 0.64 wide.
constexpr long double LETTER = 0.65L;
constexpr long double BLANK = 0.35L;
constexpr long double WIDE = 1.0L;
// How far ink may reach above and below the baseline, as a share of the font size.
constexpr long double ASCENT = 0.95L;
constexpr long double DESCENT = 0.25L;

struct box {
    long double left, top, right, bottom;
};

box around(spot p, long double radius)
{
    return {p.x - radius, p.y - radius, p.x + radius, p.y + radius};
}

spot middle(const box& b)
{
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

long double length_of(long double dx, long double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

long double text_width(const char* text, long double size)
{
    long double width = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == ' ')
            width += BLANK;
        else if (*c < 0x80)
            width += LETTER;
        else if (*c >= 0xc0)  // the lead byte of a character beyond ASCII
            width += WIDE;
    }
    return width * size;
}

struct segment {
    spot a, b;
};

// Whether a segment runs through a box (Liang and Barsky's clipping).
bool crosses(const segment& s, const box& b)
{
    long double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    long double p[4] = {-dx, dx, -dy, dy};
    long double q[4] = {s.a.x - b.left, b.right - s.a.x, s.a.y - b.top, b.bottom - s.a.y};
    long double enter = 0, leave = 1;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        long double r = q[k] / p[k];
        if (p[k] < 0)
            enter = std::fmax(enter, r);
        else
            leave = std::fmin(leave, r);
        if (enter > leave)
            return false;
    }
    return true;
}

// What is already in the picture: boxes a label must keep clear of, and lines it had
// better not cross.
struct board {
    long double width, height;
    box taken[4 * MAX_CITIES + 1];
    int taken_count = 0;
    segment lines[3 * MAX_CITIES];
    int line_count = 0;

    void take(const box& b) { taken[taken_count++] = b; }
    void draw(spot a, spot b) { lines[line_count++] = {a, b}; }

    bool free(const box& b) const
    {
        if (b.left < EDGE || b.top < EDGE || b.right > width - EDGE || b.bottom > height - EDGE)
            return false;
        for (int k = 0; k < taken_count; ++k) {
            const box& t = taken[k];
            if (b.left < t.right + GAP && t.left < b.right + GAP && b.top < t.bottom + GAP && t.top < b.bottom + GAP)
                return false;
        }
        return true;
    }

    int crossings(const box& b) const
    {
        int count = 0;
        for (int k = 0; k < line_count; ++k)
            count += crosses(lines[k], b);
        return count;
    }
};

// A text of the given size: the box its ink may fill when it begins at x on baseline y.
struct text_size {
    long double width, ascent, descent;
};

text_size measure(const char* text, long double size)
{
    return {text_width(text, size), ASCENT * size, DESCENT * size};
}

// Puts a text close to what it names (the anchor box), where it is free, preferring the
// place whose middle is nearest to ideal: ring after ring round the anchor, each candidate
// touching the ring from outside. False when no place in the picture is free.
bool place_label(board& picture, const box& anchor, const text_size& size, spot ideal, label_place& placed)
{
    const long double width = size.width, height = size.ascent + size.descent;
    const long double farthest = picture.width + picture.height;
    long double best_score = INFINITY;
    box best = {};
    long double best_distance = 0;
    for (long double d = GAP; d <= farthest && d <= best_score; d += GAP + d / 16) {
        box ring = {anchor.left - d, anchor.top - d, anchor.right + d, anchor.bottom + d};
        // Candidates every few pixels along each side, fewer per pixel on far rings.
        long double step = 3 + d / 8;
        box sides[4][2] = {
            // from, to: the candidate's box at each end of the side
            {{ring.right, ring.top - height, ring.right + width, ring.top},
             {ring.right, ring.bottom, ring.right + width, ring.bottom + height}},
            {{ring.left - width, ring.top - height, ring.left, ring.top},
             {ring.left - width, ring.bottom, ring.left, ring.bottom + height}},
            {{ring.left - width, ring.top - height, ring.left, ring.top},
             {ring.right, ring.top - height, ring.right + width, ring.top}},
            {{ring.left - width, ring.bottom, ring.left, ring.bottom + height},
             {ring.right, ring.bottom, ring.right + width, ring.bottom + height}},
        };
        for (const auto& side : sides) {
            long double run = length_of(side[1].left - side[0].left, side[1].top - side[0].top);
            int count = int(run / step) + 1;
            for (int k = 0; k <= count; ++k) {
                long double t = (long double)k / count;
                long double left = side[0].left + (side[1].left - side[0].left) * t;
                long double top = side[0].top + (side[1].top - side[0].top) * t;
                box candidate = {left, top, left + width, top + height};
                if (!picture.free(candidate))
                    continue;
                spot c = middle(candidate);
                long double score = d + length_of(c.x - ideal.x, c.y - ideal.y) / 8 +
                                    CROSSING * picture.crossings(candidate);
                if (score < best_score) {
                    best_score = score;
                    best = candidate;
                    best_distance = d;
                }
            }
        }
    }
    bool found = best_score < INFINITY;
    if (!found) {
        // Nowhere free: the layout starts again with more room, or, out of attempts,
        // draws it where it would have liked to be.
        best = {ideal.x - width / 2, ideal.y - height / 2, ideal.x + width / 2, ideal.y + height / 2};
        best_distance = 0;
    }
    picture.take(best);
    placed.at = {best.left, best.top + size.ascent};
    placed.leader = best_distance > LEADER_AFTER;
    if (placed.leader) {
        // From the edge of what it names to the nearest point of the label.
        spot from = middle(anchor);
        spot to = {std::fmin(std::fmax(from.x, best.left), best.right), std::fmin(std::fmax(from.y, best.top), best.bottom)};
        long double dx = to.x - from.x, dy = to.y - from.y, apart = length_of(dx, dy);
        long double reach = (anchor.right - anchor.left) / 2 + 1;
        placed.leader_from = {from.x + dx / apart * reach, from.y + dy / apart * reach};
        placed.leader_to = {to.x - dx / apart, to.y - dy / apart};
        picture.draw(placed.leader_from, placed.leader_to);
    }
    return found;
}

// Where the cities and the title go for one margin.
void fit_cities(tour_layout& view, long double margin, const char* title_words, const char* length_text)
{
    long double min_x = cities[0].x, max_x = cities[0].x, min_y = cities[0].y, max_y = cities[0].y;
    for (int32_t k = 1; k < city_count; ++k) {
        min_x = std::fmin(min_x, (long double)cities[k].x);
        max_x = std::fmax(max_x, (long double)cities[k].x);
        min_y = std::fmin(min_y, (long double)cities[k].y);
        max_y = std::fmax(max_y, (long double)cities[k].y);
    }
    // The box is measured in long double, whose exponent range no difference of two
    // doubles leaves, so cities 10^308 apart draw as well as any.
    long double extent_x = max_x - min_x, extent_y = max_y - min_y;
    long double larger = std::fmax(extent_x, extent_y);
    // One scale for both axes keeps a circle of cities round.
    long double scale = larger > 0 ? DRAWN / larger : 0;
    view.width = std::fmax(extent_x * scale + 2 * margin, NARROWEST);

    // A title wider than the picture goes on as many lines as it needs: the length on a
    // line of its own where it fits one, else broken where each line is full, so a length
    // of 300 digits is read as well as one of ten.
    long double room = view.width - 2 * TITLE_LEFT;
    long double digit = LETTER * TITLE_SIZE;
    int length = int(std::strlen(length_text));
    view.title_first = int(std::fmax(0, (room - text_width(title_words, TITLE_SIZE)) / digit));
    view.title_per_line = int(room / digit);
    if (length > view.title_first && length <= view.title_per_line)
        view.title_first = 0;
    view.title_lines = 1;
    if (length > view.title_first)
        view.title_lines += (length - view.title_first + view.title_per_line - 1) / view.title_per_line;
    long double band = TITLE + (view.title_lines - 1) * TITLE_LINE;

    view.height = extent_y * scale + 2 * margin + band;
    long double left = (view.width - extent_x * scale) / 2, top = band + margin;
    // y grows upwards, as on a map; the picture's y grows downwards.
    for (int32_t k = 0; k < city_count; ++k)
        view.city[k] = {left + (cities[k].x - min_x) * scale, top + (max_y - cities[k].y) * scale};
}

box dot_box(const tour_layout& view, int32_t city)
{
    return around(view.city[city], city == 0 ? RING : DOT);
}

// Whether two steps run along the same ground: side by side, closer than a line's width
// and its arrows, over more than a few pixels.
bool share_ground(spot a, spot b, spot c, spot d)
{
    long double length = length_of(b.x - a.x, b.y - a.y);
    long double other = length_of(d.x - c.x, d.y - c.y);
    if (length < 1 || other < 1)
        return false;
    long double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    // Across the line through a and b: how far c and d stand from it.
    long double across_c = (c.x - a.x) * -uy + (c.y - a.y) * ux;
    long double across_d = (d.x - a.x) * -uy + (d.y - a.y) * ux;
    if (std::fabs(across_c) > 2 * ARROW || std::fabs(across_d) > 2 * ARROW)
        return false;
    long double along_c = (c.x - a.x) * ux + (c.y - a.y) * uy;
    long double along_d = (d.x - a.x) * ux + (d.y - a.y) * uy;
    long double overlap = std::fmin(length, std::fmax(along_c, along_d)) - std::fmax(0.0L, std::fmin(along_c, along_d));
    return overlap > 4 * ARROW;
}

// The smallest box round a chevron's three points, grown by some pixels all round.
box around_chevron(spot wing_a, spot tip, spot wing_b, long double grown)
{
    return {std::fmin(tip.x, std::fmin(wing_a.x, wing_b.x)) - grown,
            std::fmin(tip.y, std::fmin(wing_a.y, wing_b.y)) - grown,
            std::fmax(tip.x, std::fmax(wing_a.x, wing_b.x)) + grown,
            std::fmax(tip.y, std::fmax(wing_a.y, wing_b.y)) + grown};
}

struct chevron {
    spot wing_a, tip, wing_b;
    box ink;
};

// The chevron whose middle stands at a distance along a step (from a, the way u goes),
// and beside it to the right (r) by the given amount.
chevron chevron_at(spot a, long double ux, long double uy, long double along, long double beside)
{
    long double rx = -uy, ry = ux;
    chevron c;
    c.tip = {a.x + ux * (along + ARROW) + rx * beside, a.y + uy * (along + ARROW) + ry * beside};
    c.wing_a = {c.tip.x - ux * 2 * ARROW - rx * ARROW, c.tip.y - uy * 2 * ARROW - ry * ARROW};
    c.wing_b = {c.tip.x - ux * 2 * ARROW + rx * ARROW, c.tip.y - uy * 2 * ARROW + ry * ARROW};
    // The stroke is two pixels wide.
    c.ink = around_chevron(c.wing_a, c.tip, c.wing_b, 1);
    return c;
}

// The arrows: at the middle of each step where that is free, else as near it as is, and
// beside the line where the step shares its ground with another.
void place_arrows(tour_layout& view, board& picture, const int32_t* order)
{
    const int32_t n = city_count;
    bool shared[MAX_CITIES] = {};
    for (int32_t k = 0; k < n && n > 1; ++k) {
        for (int32_t j = 0; j < n; ++j) {
            if (j != k && share_ground(view.city[order[k]], view.city[order[(k + 1) % n]], view.city[order[j]],
                                       view.city[order[(j + 1) % n]]))
                shared[k] = true;
        }
        view.numbered = view.numbered || shared[k];
    }
    for (int32_t k = 0; k < n && n > 1; ++k) {
        spot a = view.city[order[k]], b = view.city[order[(k + 1) % n]];
        long double length = length_of(b.x - a.x, b.y - a.y);
        arrow_place& arrow = view.arrow[k];
        arrow.drawn = length >= 4 * ARROW;
        if (!arrow.drawn)
            continue;
        long double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        long double beside = shared[k] ? BESIDE : 0;
        // From the middle outwards, each chevron clear of the dots and of the other arrows;
        // where none is, the middle.
        const long double shares[] = {0.5L, 0.4L, 0.6L, 0.3L, 0.7L, 0.2L, 0.8L, 0.1L, 0.9L};
        chevron chosen = chevron_at(a, ux, uy, length / 2, beside);
        for (long double share : shares) {
            long double along = length * share;
            if (along - ARROW < DOT + 2 * GAP || along + ARROW > length - DOT - 2 * GAP)
                continue;
            chevron c = chevron_at(a, ux, uy, along, beside);
            if (picture.free(c.ink)) {
                chosen = c;
                break;
            }
        }
        arrow.wing_a = chosen.wing_a;
        arrow.tip = chosen.tip;
        arrow.wing_b = chosen.wing_b;
        picture.take(chosen.ink);
    }
}

// The whole layout for one margin; false when some label found no free place.
bool lay_out(tour_layout& view, long double margin, const int32_t* order, const char* title_words,
             const char* length_text)
{
    view = tour_layout{};
    fit_cities(view, margin, title_words, length_text);
    static board picture;
    picture = board{};
    picture.width = view.width;
    picture.height = view.height;
    // The title's band, down to a little below its last line.
    picture.take({0, 0, view.width, TITLE_BASELINE + (view.title_lines - 1) * TITLE_LINE + DESCENT * TITLE_SIZE});
    for (int32_t city = 0; city < city_count; ++city)
        picture.take(dot_box(view, city));
    for (int32_t k = 0; k < city_count && city_count > 1; ++k)
        picture.draw(view.city[order[k]], view.city[order[(k + 1) % city_count]]);
    place_arrows(view, picture, order);

    bool all = true;
    for (int32_t city = 0; city < city_count; ++city) {
        // Up and to the right of the dot, unless that is taken.
        text_size size = measure(city == 0 ? "00 \xe8\xb5\xb7\xe7\x82\xb9" : "00", LABEL_SIZE);
        box dot = dot_box(view, city);
        spot ideal = {dot.right + GAP + size.width / 2, dot.top - GAP - (size.ascent + size.descent) / 2};
        all = place_label(picture, dot, size, ideal, view.label[city]) && all;
    }
    for (int32_t k = 0; k < city_count && view.numbered; ++k) {
        arrow_place& arrow = view.arrow[k];
        if (!arrow.drawn)
            continue;
        // On the arrow's outer side: to the right of the way it goes.
        text_size size = measure(k + 1 < 10 ? "0" : "00", NUMBER_SIZE);
        box ink = around_chevron(arrow.wing_a, arrow.tip, arrow.wing_b, 0);
        spot centre = middle(ink);
        long double rx = arrow.wing_b.x - arrow.wing_a.x, ry = arrow.wing_b.y - arrow.wing_a.y;
        long double apart = length_of(rx, ry);
        long double reach = ARROW + GAP + (size.width + size.ascent + size.descent) / 2;
        spot ideal = {centre.x + rx / apart * reach, centre.y + ry / apart * reach};
        all = place_label(picture, ink, size, ideal, arrow.number) && all;
    }
    return all;
}

}  // namespace

tour_layout lay_out_tour(const int32_t* order, const char* title_words, const char* length_text)
{
    tour_layout view;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        if (lay_out(view, MARGIN + attempt * MORE_MARGIN, order, title_words, length_text))
            break;
    }
    return view;
}
