// SPDX-License-Identifier: MIT
// The layout of the picture of a tour: the cities fitted to the picture, the arrows on the
// steps, then every label where it is free. Doubles only, and only +, -, *, /, comparisons
// and square roots, each correctly rounded (and no fused multiply-add: the build says
// -ffp-contract=off): the same picture, bit for bit, on every build.
#include "picture/tour_layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>


namespace {

// The larger side of the cities' box, the room around it for the dots and their labels,
// and the band at the top for one line of the title, in pixels.
constexpr double DRAWN = 800;
constexpr double MARGIN = 48;
constexpr double TITLE = 40;
// Narrow boxes (one city, cities on one vertical line) still leave room for the title.
constexpr double NARROWEST = 360;
// Where labels do not fit, the layout starts again with this much more room all round.
constexpr double MORE_MARGIN = 32;
constexpr int ATTEMPTS = 8;

constexpr double DOT = 4;    // a city's dot
constexpr double RING = 10;  // the ring round the start, its stroke included
constexpr double ARROW = 6;  // a chevron's half width; it is twice as long
// An arrow of a step that shares its ground stands this far to the right of the line.
constexpr double BESIDE = 9;

box around(spot p, double radius)
{
    return {p.x - radius, p.y - radius, p.x + radius, p.y + radius};
}

// A city's dot, and the ring round the walk's start, wherever the walk starts.
box dot_box(const tour_layout& view, const drawn_tour& tour, int32_t city)
{
    return around(view.city[city], city == tour.order[0] ? RING : DOT);
}

// The smallest box round a chevron's three points, grown by some pixels all round.
box around_chevron(spot wing_a, spot tip, spot wing_b, double grown)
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
chevron chevron_at(spot a, double ux, double uy, double along, double beside)
{
    double rx = -uy, ry = ux;
    chevron c;
    c.tip = {a.x + ux * (along + ARROW) + rx * beside, a.y + uy * (along + ARROW) + ry * beside};
    c.wing_a = {c.tip.x - ux * 2 * ARROW - rx * ARROW, c.tip.y - uy * 2 * ARROW - ry * ARROW};
    c.wing_b = {c.tip.x - ux * 2 * ARROW + rx * ARROW, c.tip.y - uy * 2 * ARROW + ry * ARROW};
    // The stroke is two pixels wide.
    c.ink = around_chevron(c.wing_a, c.tip, c.wing_b, 1);
    return c;
}

// Where step k of the tour starts and ends.
spot step_from(const tour_layout& view, const drawn_tour& tour, int32_t k)
{
    return view.city[tour.order[k]];
}

spot step_to(const tour_layout& view, const drawn_tour& tour, int32_t k)
{
    return view.city[tour.order[(k + 1) % tour.count]];
}

// Which steps share their ground with another; where any does, the arrows are numbered.
void find_shared_steps(tour_layout& view, const drawn_tour& tour, bool* shared)
{
    const int32_t steps = steps_of(tour);
    for (int32_t k = 0; k < steps; ++k) {
        for (int32_t j = 0; j < steps; ++j) {
            if (j != k && share_ground(step_from(view, tour, k), step_to(view, tour, k), step_from(view, tour, j),
                                       step_to(view, tour, j)))
                shared[k] = true;
        }
        view.numbered = view.numbered || shared[k];
    }
}

// The arrows: at the middle of each step where that is free, else as near it as is, and
// beside the line where the step shares its ground with another.
void place_arrows(tour_layout& view, board& picture, const drawn_tour& tour)
{
    bool shared[MAX_CITIES] = {};
    find_shared_steps(view, tour, shared);
    for (int32_t k = 0; k < steps_of(tour); ++k) {
        spot a = step_from(view, tour, k), b = step_to(view, tour, k);
        double length = length_of(b.x - a.x, b.y - a.y);
        arrow_place& arrow = view.arrow[k];
        arrow.drawn = length >= 4 * ARROW;
        if (!arrow.drawn)
            continue;
        double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        double beside = shared[k] ? BESIDE : 0;
        // From the middle outwards, each chevron clear of the dots and of the other arrows;
        // where none is, the middle.
        const double shares[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9};
        chevron chosen = chevron_at(a, ux, uy, length / 2, beside);
        for (double share : shares) {
            double along = length * share;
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

// What the labels must keep clear of, before any is placed: the title's band, the dots,
// and the lines of the tour, which a label had better not cross.
void start_board(board& picture, const tour_layout& view, const drawn_tour& tour)
{
    picture = board{};
    picture.width = view.width;
    picture.height = view.height;
    // The title's band, down to a little below its last line.
    text_size title = measure("", TITLE_SIZE);
    picture.take({0, 0, view.width, TITLE_BASELINE + (view.title.lines - 1) * TITLE_LINE + title.descent});
    for (int32_t city = 0; city < tour.count; ++city)
        picture.take(dot_box(view, tour, city));
    for (int32_t k = 0; k < steps_of(tour); ++k)
        picture.draw(step_from(view, tour, k), step_to(view, tour, k));
}

// Cities whose dots are drawn over one another (on one spot, or closer than a dot) are one
// crowd: no label could stand beside one of them alone, so theirs stand one under the
// other, each with its leader. Each city's crowd is named by its first city.
void find_crowds(const tour_layout& view, const drawn_tour& tour, int32_t* crowd)
{
    for (int32_t city = 0; city < tour.count; ++city) {
        crowd[city] = city;
        for (int32_t other = 0; other < city; ++other) {
            if (overlap(dot_box(view, tour, city), dot_box(view, tour, other))) {
                // Both crowds become the one with the lower first city.
                int32_t from = std::max(crowd[city], crowd[other]), to = std::min(crowd[city], crowd[other]);
                for (int32_t k = 0; k < city; ++k)
                    crowd[k] = crowd[k] == from ? to : crowd[k];
                crowd[city] = to;
            }
        }
    }
}

// The cities' labels, a crowd's placed together with its first city; false when some found
// no place.
bool place_city_labels(tour_layout& view, board& picture, const drawn_tour& tour, const int32_t* crowd,
                       const char* start_label)
{
    bool all = true;
    for (int32_t city = 0; city < tour.count; ++city) {
        if (crowd[city] != city)
            continue;
        label_text texts[MAX_CITIES];
        int32_t members[MAX_CITIES];
        int count = 0;
        for (int32_t k = city; k < tour.count; ++k) {
            if (crowd[k] != city)
                continue;
            members[count] = k;
            texts[count++] = {dot_box(view, tour, k), measure(k == tour.order[0] ? start_label : "00", LABEL_SIZE)};
        }
        // A lone city's label: up and to the right of the dot, unless that is taken. A
        // crowd's: to the right of it, as far above it as below, so their leaders spread.
        text_block block = block_of(texts, count);
        const box& around = block.around;
        spot ideal = {around.right + GAP + block.width / 2, around.top - GAP - block.height / 2};
        if (count > 1)
            ideal = {around.right + FAN + block.width / 2, (around.top + around.bottom) / 2};
        label_place placed[MAX_CITIES];
        all = place_labels(picture, texts, count, ideal, placed) && all;
        for (int k = 0; k < count; ++k)
            view.label[members[k]] = placed[k];
    }
    return all;
}

// The steps' numbers, where steps share their ground; false when some found no place.
bool place_step_numbers(tour_layout& view, board& picture, const drawn_tour& tour)
{
    bool all = true;
    for (int32_t k = 0; k < steps_of(tour) && view.numbered; ++k) {
        arrow_place& arrow = view.arrow[k];
        if (!arrow.drawn)
            continue;
        // On the arrow's outer side: to the right of the way it goes.
        text_size size = measure(k + 1 < 10 ? "0" : "00", NUMBER_SIZE);
        box ink = around_chevron(arrow.wing_a, arrow.tip, arrow.wing_b, 0);
        spot centre = middle(ink);
        double rx = arrow.wing_b.x - arrow.wing_a.x, ry = arrow.wing_b.y - arrow.wing_a.y;
        double apart = length_of(rx, ry);
        double reach = ARROW + GAP + (size.width + size.ascent + size.descent) / 2;
        spot ideal = {centre.x + rx / apart * reach, centre.y + ry / apart * reach};
        label_text number = {ink, size};
        all = place_labels(picture, &number, 1, ideal, &arrow.number) && all;
    }
    return all;
}

// The whole layout for one margin, in its steps; false when some label found no place.
bool lay_out(tour_layout& view, double margin, const drawn_tour& tour, const char* title_words,
             const char* start_label, const char* length_text)
{
    view = tour_layout{};
    fit_cities(tour.cities, tour.count, margin, title_words, length_text, view);
    static board picture;
    start_board(picture, view, tour);
    place_arrows(view, picture, tour);
    int32_t crowd[MAX_CITIES];
    find_crowds(view, tour, crowd);
    bool cities_placed = place_city_labels(view, picture, tour, crowd, start_label);
    bool numbers_placed = place_step_numbers(view, picture, tour);
    return cities_placed && numbers_placed;
}

}  // namespace

title_break break_title(double width, const char* title_words, const char* length_text)
{
    title_break title;
    double room = width - 2 * TITLE_LEFT;
    double digit = text_width("0", TITLE_SIZE);
    int length = int(std::strlen(length_text));
    title.first = int(std::fmax(0, (room - text_width(title_words, TITLE_SIZE)) / digit));
    title.per_line = int(room / digit);
    if (length > title.first && length <= title.per_line)
        title.first = 0;
    if (length > title.first)
        title.lines += (length - title.first + title.per_line - 1) / title.per_line;
    return title;
}

void fit_cities(const city_point* points, int32_t count, double margin, const char* title_words,
                const char* length_text, tour_layout& view)
{
    double min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (int32_t k = 1; k < count; ++k) {
        min_x = std::fmin(min_x, points[k].x);
        max_x = std::fmax(max_x, points[k].x);
        min_y = std::fmin(min_y, points[k].y);
        max_y = std::fmax(max_y, points[k].y);
    }
    // Two doubles may lie further apart than the largest double. Halved, they cannot, and
    // the halves' difference is the difference halved, rounded the same: halving is exact
    // short of the subnormals, which lose their last bit only beside values near 10^308,
    // where no pixel can show it. So every difference is taken of values scaled alike, and
    // only shares of the larger side go on from here, 1 for that side itself, exactly.
    double scaled = max_x - min_x <= DBL_MAX && max_y - min_y <= DBL_MAX ? 1 : 0.5;
    double larger = std::fmax(max_x * scaled - min_x * scaled, max_y * scaled - min_y * scaled);
    auto share = [&](double from, double to) { return larger > 0 ? (to * scaled - from * scaled) / larger : 0; };

    // One scale for both axes keeps a circle of cities round.
    double drawn_x = share(min_x, max_x) * DRAWN, drawn_y = share(min_y, max_y) * DRAWN;
    view.width = std::fmax(drawn_x + 2 * margin, NARROWEST);
    view.title = break_title(view.width, title_words, length_text);
    double band = TITLE + (view.title.lines - 1) * TITLE_LINE;
    view.height = drawn_y + 2 * margin + band;
    double left = (view.width - drawn_x) / 2, top = band + margin;
    // y grows upwards, as on a map; the picture's y grows downwards.
    for (int32_t k = 0; k < count; ++k)
        view.city[k] = {left + share(min_x, points[k].x) * DRAWN, top + share(points[k].y, max_y) * DRAWN};
}

bool share_ground(spot a, spot b, spot c, spot d)
{
    double length = length_of(b.x - a.x, b.y - a.y);
    double other = length_of(d.x - c.x, d.y - c.y);
    if (length < 1 || other < 1)
        return false;
    double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    // Across the line through a and b: how far c and d stand from it.
    double across_c = (c.x - a.x) * -uy + (c.y - a.y) * ux;
    double across_d = (d.x - a.x) * -uy + (d.y - a.y) * ux;
    if (std::fabs(across_c) > 2 * ARROW || std::fabs(across_d) > 2 * ARROW)
        return false;
    double along_c = (c.x - a.x) * ux + (c.y - a.y) * uy;
    double along_d = (d.x - a.x) * ux + (d.y - a.y) * uy;
    double overlap = std::fmin(length, std::fmax(along_c, along_d)) - std::fmax(0.0, std::fmin(along_c, along_d));
    return overlap > 4 * ARROW;
}

tour_layout lay_out_tour(const drawn_tour& tour, const char* title_words, const char* start_label,
                         const char* length_text)
{
    tour_layout view;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        if (lay_out(view, MARGIN + attempt * MORE_MARGIN, tour, title_words, start_label, length_text))
            break;
    }
    return view;
}
