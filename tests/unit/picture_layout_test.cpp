// SPDX-License-Identifier: MIT
// The rules of the picture's layout, each a plain function of its inputs: the fit of the
// cities, the title's lines, which steps share ground, where a label and its leader go.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "driver/length_text.h"
#include "driver/run.h"
#include "picture/label_place.h"
#include "picture/tour_layout.h"

namespace {

TEST(layout_fit, fits_the_larger_side_to_800_pixels_and_keeps_proportions)
{
    // Exact values: every share of the larger side here is a short binary fraction. The
    // margin is 48 round the cities' box, the title's band 40 above it; y grows upwards.
    struct fit_case {
        const char* name;
        std::vector<city_point> points;
        double width, height;
        std::vector<spot> expected;
    };
    const fit_case cases[] = {
        {"a wide box", {{0, 0}, {10, 0}, {0, 5}}, 896, 536, {{48, 488}, {848, 488}, {48, 88}}},
        {"a tall box: still wide enough for the title", {{2, 0}, {2, -30}, {2, 10}}, 360, 936,
         {{180, 288}, {180, 888}, {180, 88}}},
        {"one city", {{3, 4}}, 360, 136, {{180, 88}}},
        {"cities on one spot", {{-7, 1e300}, {-7, 1e300}}, 360, 136, {{180, 88}, {180, 88}}},
        {"further apart than the largest double", {{-DBL_MAX, 0}, {DBL_MAX, 0}, {0, DBL_MAX}}, 896, 536,
         {{48, 488}, {848, 488}, {448, 88}}},
        {"the largest doubles in both axes", {{-DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX}}, 896, 936,
         {{48, 888}, {848, 88}}},
        {"subnormal coordinates", {{0, 0}, {5e-324, 0}, {1e-323, 1e-323}}, 896, 936,
         {{48, 888}, {448, 888}, {848, 88}}},
        {"the smallest double apart", {{1, 0}, {1, 5e-324}}, 360, 936, {{180, 888}, {180, 88}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tour_layout view = {};
        fit_cities(c.points.data(), int32_t(c.points.size()), 48, "", "0", view);
        EXPECT_EQ(view.width, c.width);
        EXPECT_EQ(view.height, c.height);
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(view.city[k].x, c.expected[k].x) << "city " << k;
            EXPECT_EQ(view.city[k].y, c.expected[k].y) << "city " << k;
        }
    }
}

TEST(layout_title, goes_on_over_further_lines_where_it_is_wider_than_the_picture)
{
    // "3 个城市, 最短行程": 3 cities, shortest trip. At 18 pixels a digit is taken as 11.7
    // wide and the words as 162; a picture 360 wide leaves 328 for the title, so 14 digits
    // fit after the words and 28 on a line of their own.
    const char* words = "3 \xe4\xb8\xaa\xe5\x9f\x8e\xe5\xb8\x82, \xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b";
    struct title_case {
        const char* name;
        double width;
        int digits;
        title_break expected;  // lines, first, per_line
    };
    const title_case cases[] = {
        {"the length after the words", 360, 14, {1, 14, 28}},
        {"the length on a line of its own", 360, 15, {2, 0, 28}},
        {"the length on a line of its own, filled", 360, 28, {2, 0, 28}},
        {"the length broken where each line is full", 360, 29, {2, 14, 28}},
        {"301 digits", 360, 301, {12, 14, 28}},
        {"301 digits in a wide picture", 1000, 301, {4, 68, 82}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string length(std::size_t(c.digits), '7');
        title_break title = break_title(c.width, words, length.c_str());
        EXPECT_EQ(title.lines, c.expected.lines);
        EXPECT_EQ(title.first, c.expected.first);
        EXPECT_EQ(title.per_line, c.expected.per_line);
    }
}

TEST(layout_steps, share_ground_where_they_run_side_by_side_over_some_length)
{
    struct ground_case {
        const char* name;
        spot a, b, c, d;
        bool shared;
    };
    const ground_case cases[] = {
        {"out and back", {0, 0}, {100, 0}, {100, 0}, {0, 0}, true},
        {"one inside the other", {0, 0}, {100, 0}, {30, 0}, {70, 0}, true},
        {"side by side, closer than a line and its arrows", {0, 0}, {100, 0}, {0, 11}, {100, 11}, true},
        {"side by side, further apart", {0, 0}, {100, 0}, {0, 13}, {100, 13}, false},
        {"end to end", {0, 0}, {100, 0}, {100, 0}, {200, 0}, false},
        {"overlapping over only a few pixels", {0, 0}, {100, 0}, {80, 0}, {200, 0}, false},
        {"crossing", {0, 0}, {100, 0}, {50, -50}, {50, 50}, false},
        {"a step of no length", {0, 0}, {100, 0}, {50, 0}, {50, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(share_ground(c.a, c.b, c.c, c.d), c.shared);
    }
}

TEST(layout_labels, a_segment_crosses_a_box_where_some_of_it_lies_inside)
{
    const box b = {10, 10, 20, 20};
    struct crossing_case {
        const char* name;
        segment s;
        bool crossing;
    };
    const crossing_case cases[] = {
        {"straight through", {{0, 15}, {30, 15}}, true},
        {"slanting through", {{0, 0}, {30, 30}}, true},
        {"inside", {{12, 12}, {18, 18}}, true},
        {"from inside out", {{15, 15}, {40, 60}}, true},
        {"along an edge", {{10, 0}, {10, 30}}, true},
        {"through a corner", {{0, 20}, {20, 0}}, true},
        {"cutting a corner", {{0, 21}, {21, 0}}, true},
        {"just past a corner", {{0, 19.9}, {19.9, 0}}, false},
        {"beside it", {{0, 21}, {30, 21}}, false},
        {"ending short", {{0, 15}, {9, 15}}, false},
        {"beyond it, on its line", {{25, 15}, {40, 15}}, false},
        {"a point inside", {{15, 15}, {15, 15}}, true},
        {"a point outside", {{5, 15}, {5, 15}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crosses(c.s, b), c.crossing);
    }
}

// A board of a picture 400 by 400 that holds only these boxes.
board holding(const std::vector<box>& boxes)
{
    board picture;
    picture.width = 400;
    picture.height = 400;
    for (const box& b : boxes)
        picture.take(b);
    return picture;
}

// Where a placed label's text may put ink, by the size it was placed with.
box text_box(const label_place& placed, const text_size& size)
{
    double left = placed.ends_at ? placed.at.x - size.width : placed.at.x;
    return {left, placed.at.y - size.ascent, left + size.width, placed.at.y + size.descent};
}

// Whether a line passes through a box, looked at every tenth of a pixel along it.
bool runs_through(spot from, spot to, const box& b)
{
    double length = std::hypot(to.x - from.x, to.y - from.y);
    int samples = int(length * 10) + 1;
    for (int k = 0; k <= samples; ++k) {
        double x = from.x + (to.x - from.x) * k / samples, y = from.y + (to.y - from.y) * k / samples;
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom)
            return true;
    }
    return false;
}

constexpr text_size TWO_DIGITS = {18.2, 13.3, 3.5};  // "00" at 14 pixels
constexpr box DOT = {196, 196, 204, 204};            // a city's dot at (200, 200)

TEST(layout_labels, a_label_stands_up_and_to_the_right_of_its_dot_where_that_is_free)
{
    board picture = holding({DOT});
    label_text text = {DOT, TWO_DIGITS};
    spot ideal = {DOT.right + GAP + 9.1, DOT.top - GAP - 8.4};
    label_place placed;
    ASSERT_TRUE(place_labels(picture, &text, 1, ideal, &placed));
    EXPECT_FALSE(placed.leader);
    EXPECT_FALSE(placed.ends_at);
    // Its box touches the ring two pixels round the dot, at the dot's top right corner.
    EXPECT_DOUBLE_EQ(placed.at.x, 206);
    EXPECT_DOUBLE_EQ(placed.at.y, 194 - 3.5);
}

TEST(layout_labels, a_leader_runs_through_nothing_but_its_own_dots)
{
    // Three labels wall the dot in on every side but the left, too close round it for its
    // label: the label goes out to the left, where its leader crosses none of them, though
    // the top right, where it would like to be, is nearer.
    const std::vector<box> walls = {{150, 150, 260, 190}, {210, 150, 260, 250}, {150, 210, 260, 250}};
    struct leader_case {
        const char* name;
        std::vector<box> dots;  // drawn over the one the label names
    };
    const leader_case cases[] = {
        {"one city", {}},
        {"cities on one spot", {DOT, DOT}},
        {"a dot drawn half over it", {{199, 197, 207, 205}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board picture = holding(walls);
        picture.take(DOT);
        for (const box& d : c.dots)
            picture.take(d);
        label_text text = {DOT, TWO_DIGITS};
        label_place placed;
        ASSERT_TRUE(place_labels(picture, &text, 1, {DOT.right + GAP + 9.1, DOT.top - GAP - 8.4}, &placed));
        ASSERT_TRUE(placed.leader);
        box label = text_box(placed, TWO_DIGITS);
        EXPECT_LT(label.right, 150);
        for (const box& wall : walls)
            EXPECT_FALSE(runs_through(placed.leader_from, placed.leader_to, wall)) << wall.left << " " << wall.top;
        // From the dot's edge to the label's.
        EXPECT_NEAR(std::hypot(placed.leader_from.x - 200, placed.leader_from.y - 200), 5, 1e-9);
        EXPECT_LE(placed.leader_to.x, label.right + 1);
        EXPECT_GE(placed.leader_to.x, label.right);
    }
}

TEST(layout_labels, no_label_stands_across_an_earlier_leader)
{
    // A leader of another city's label runs right through where this one would like to be.
    board picture = holding({DOT});
    picture.leaders[picture.leader_count++] = {{100, 185}, {300, 185}};
    label_text text = {DOT, TWO_DIGITS};
    label_place placed;
    ASSERT_TRUE(place_labels(picture, &text, 1, {DOT.right + GAP + 9.1, DOT.top - GAP - 8.4}, &placed));
    EXPECT_FALSE(runs_through({100, 185}, {300, 185}, text_box(placed, TWO_DIGITS)));
    EXPECT_FALSE(placed.leader);
}

TEST(layout_labels, labels_of_one_spot_stand_one_under_the_other_each_with_its_leader)
{
    struct column_case {
        const char* name;
        std::vector<box> walls;
        bool ends_at;  // right-aligned, left of the spot
    };
    const column_case cases[] = {
        {"to the right", {}, false},
        {"to the left, where the right is taken", {{210, 2, 398, 398}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board picture = holding(c.walls);
        constexpr int COUNT = 6;
        label_text texts[COUNT];
        for (int k = 0; k < COUNT; ++k) {
            picture.take(DOT);
            texts[k] = {DOT, TWO_DIGITS};
        }
        texts[0].size.width = 51.1;  // "00 起点": 00, the start
        label_place placed[COUNT];
        ASSERT_TRUE(place_labels(picture, texts, COUNT, {DOT.right + FAN + 25.55, 200}, placed));
        for (int k = 0; k < COUNT; ++k) {
            SCOPED_TRACE(k);
            box label = text_box(placed[k], texts[k].size);
            EXPECT_TRUE(placed[k].leader);
            EXPECT_EQ(placed[k].ends_at, c.ends_at);
            EXPECT_EQ(placed[k].at.x, placed[0].at.x);
            if (k > 0) {
                EXPECT_NEAR(placed[k].at.y - placed[k - 1].at.y, 16.8 + GAP, 1e-9);
            }
            // At least FAN off the spot, on one side of it.
            EXPECT_TRUE(label.left >= DOT.right + FAN || label.right <= DOT.left - FAN) << label.left;
            for (int j = 0; j < COUNT; ++j) {
                if (j != k) {
                    EXPECT_FALSE(runs_through(placed[k].leader_from, placed[k].leader_to, text_box(placed[j], texts[j].size)))
                        << "through label " << j;
                }
            }
        }
    }
}

// Walks that start elsewhere than at 00, open or closed, and open paths from 00: the start's
// ring (it reaches 10 pixels from the dot's middle) stands at the walk's first city, and
// every label and arrow keeps clear of it, as of every other dot; an open path has no
// arrow on a step back to its start.
TEST(layout_walks, keep_clear_of_the_start_wherever_the_walk_starts)
{
    const std::vector<city_point> sample = {{12.5, 40}, {3, 7.25}, {-8, 15},     {20, -4.5}, {0, 0},
                                            {-15.75, -10}, {7, 22}, {30, 18}, {-4, -20}, {16, 5}};
    struct walk_case {
        const char* name;
        std::vector<city_point> cities;
        std::vector<int32_t> order;
        bool closed;
    };
    const walk_case cases[] = {
        {"an open path from 00", sample, {0, 7, 9, 3, 8, 5, 4, 1, 2, 6}, false},
        {"an open path from 03", sample, {3, 9, 7, 0, 6, 2, 1, 4, 5, 8}, false},
        {"a closed tour from 04", sample, {4, 1, 2, 6, 0, 7, 9, 3, 8, 5}, true},
        {"a path from 02 to 05", sample, {2, 6, 0, 7, 9, 3, 1, 4, 8, 5}, false},
        {"an open path of two cities from 01", {{0, 0}, {10, 0}}, {1, 0}, false},
        {"a closed tour of three cities from 02", {{0, 0}, {3, 0}, {0, 4}}, {2, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t count = int32_t(c.cities.size());
        const drawn_tour tour = {c.cities.data(), count, c.order.data(), c.closed};
        char start_label[16];
        std::snprintf(start_label, sizeof start_label, "%02d start", int(c.order[0]));
        const tour_layout view = lay_out_tour(tour, "10 cities, shortest trip length ", start_label, "123.456789");
        const int32_t start = c.order[0];
        // How far each dot reaches from its middle: the start's ring, every other dot.
        auto reach = [&](int32_t city) { return city == start ? 10.0 : 4.0; };
        auto distance = [](const box& b, spot p) {
            double x = std::fmax(b.left, std::fmin(p.x, b.right)), y = std::fmax(b.top, std::fmin(p.y, b.bottom));
            return std::hypot(x - p.x, y - p.y);
        };
        for (int32_t k = 0; k < count; ++k) {
            SCOPED_TRACE("the label of city " + std::to_string(k));
            box label = text_box(view.label[k], measure(k == start ? start_label : "00", LABEL_SIZE));
            for (int32_t city = 0; city < count; ++city)
                EXPECT_GT(distance(label, view.city[city]), reach(city)) << "city " << city;
        }
        int32_t drawn = 0;
        for (int32_t k = 0; k < count; ++k) {
            const arrow_place& arrow = view.arrow[k];
            if (!arrow.drawn)
                continue;
            ++drawn;
            SCOPED_TRACE("the arrow of step " + std::to_string(k));
            EXPECT_LT(k, steps_of(tour));
            // Its two strokes, two pixels wide.
            for (int32_t city = 0; city < count; ++city) {
                for (const segment& stroke : {segment{arrow.wing_a, arrow.tip}, segment{arrow.tip, arrow.wing_b}}) {
                    double dx = stroke.b.x - stroke.a.x, dy = stroke.b.y - stroke.a.y;
                    spot p = view.city[city];
                    double t = std::fmax(0, std::fmin(1, ((p.x - stroke.a.x) * dx + (p.y - stroke.a.y) * dy) /
                                                            (dx * dx + dy * dy)));
                    EXPECT_GT(std::hypot(p.x - stroke.a.x - t * dx, p.y - stroke.a.y - t * dy), reach(city) + 1)
                        << "city " << city;
                }
            }
        }
        EXPECT_EQ(drawn, c.closed ? count : count - 1);
    }
}

// The picture of the shortest tour through the cities, laid out as tour_picture lays it
// out, with its title's words and length.
struct laid_out {
    tour_layout view;
    std::string words, length;
};

laid_out lay_out_search(const std::vector<city_point>& points)
{
    city_table table = {};
    for (std::size_t k = 0; k < points.size(); ++k)
        table.city[k] = points[k];
    table.count = int32_t(points.size());
    take_cities(table);
    build_distances();
    start_search();
    search_tours(1);
    laid_out picture;
    char length[LENGTH_TEXT_SIZE];
    length_text(best_length, length);
    picture.length = length;
    // "N 个城市, 最短行程": N cities, shortest trip
    char words[64];
    std::snprintf(words, sizeof words, "%d \xe4\xb8\xaa\xe5\x9f\x8e\xe5\xb8\x82, \xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b",
                  int(points.size()));
    picture.words = words;
    // "00 起点": 00, the start
    picture.view = lay_out_tour({cities, city_count, best_tour}, words, "00 \xe8\xb5\xb7\xe7\x82\xb9", length);
    return picture;
}

// The box of each line of the title, as its text is measured, from the first baseline down.
std::vector<box> title_lines(const laid_out& picture)
{
    const title_break& title = picture.view.title;
    std::vector<std::string> lines = {picture.words + picture.length.substr(0, std::size_t(title.first))};
    for (std::size_t at = std::size_t(title.first); at < picture.length.size(); at += std::size_t(title.per_line))
        lines.push_back(picture.length.substr(at, std::size_t(title.per_line)));
    std::vector<box> boxes;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        label_place line;
        line.at = {TITLE_LEFT, TITLE_BASELINE + double(k) * TITLE_LINE};
        boxes.push_back(text_box(line, measure(lines[k].c_str(), TITLE_SIZE)));
    }
    return boxes;
}

// Every label of a picture: the cities' numbers, and the steps' where there are any.
struct placed_text {
    std::string name;
    box ink;
};

std::vector<placed_text> labels_of(const tour_layout& view)
{
    std::vector<placed_text> labels;
    for (int32_t city = 0; city < city_count; ++city) {
        // "00 起点": 00, the start
        text_size size = measure(city == 0 ? "00 \xe8\xb5\xb7\xe7\x82\xb9" : "00", LABEL_SIZE);
        labels.push_back({"city " + std::to_string(city), text_box(view.label[city], size)});
    }
    for (int32_t k = 0; k < city_count && view.numbered; ++k) {
        if (view.arrow[k].drawn)
            labels.push_back({"step " + std::to_string(k + 1),
                              text_box(view.arrow[k].number, measure(k + 1 < 10 ? "0" : "00", NUMBER_SIZE))});
    }
    return labels;
}

TEST(layout_tour, over_random_city_files_no_label_stands_on_another_or_on_the_title)
{
    // Of every count: spread, in tight clusters and on the spots of a small grid (crowds of
    // dots, whose labels stand in columns), on one line (steps that share ground, so
    // numbered); each also huge, where the length of hundreds of digits takes several
    // lines of the title.
    std::mt19937_64 random(3201);
    int numbered = 0, several_lines = 0, crowded = 0;
    for (int file = 0; file < 300; ++file) {
        int count = 1 + file % 20;
        int kind = file / 20 % 4;
        bool huge = file / 80 % 2 == 1;
        double scale = huge ? std::pow(10.0, double(280 + file % 27)) : std::pow(10.0, double(file % 7 - 3));
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<city_point> points;
        for (int k = 0; k < count; ++k) {
            double x = unit(random), y = unit(random);
            if (kind == 1)  // three tight clusters, one at the top
                x = k % 3 + x * 1e-3, y = k % 3 * 0.5 + y * 1e-3;
            if (kind == 2)  // one line, out and back
                y = 0.25;
            if (kind == 3)  // six spots of a grid
                x = double(k % 3), y = double(k % 2);
            points.push_back({x * scale, y * scale});
        }
        crowded += kind % 2 && count > 6;
        SCOPED_TRACE("file " + std::to_string(file) + ": " + std::to_string(count) + " cities of kind " +
                     std::to_string(kind));
        laid_out picture = lay_out_search(points);
        const tour_layout& view = picture.view;
        numbered += view.numbered;
        several_lines += view.title.lines > 1;
        std::vector<box> title = title_lines(picture);
        std::vector<placed_text> labels = labels_of(view);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const box& b = labels[i].ink;
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= view.width && b.bottom <= view.height)
                << labels[i].name << " outside the picture";
            for (std::size_t line = 0; line < title.size(); ++line)
                EXPECT_FALSE(overlap(b, title[line])) << labels[i].name << " on line " << line + 1 << " of the title";
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(b, labels[j].ink)) << labels[i].name << " on " << labels[j].name;
        }
        if (HasFailure())
            break;
    }
    // The kinds gave what they are there for, where all files were laid out.
    if (!HasFailure()) {
        EXPECT_GT(numbered, 20);
        EXPECT_GT(several_lines, 100);
        EXPECT_GT(crowded, 80);
    }
}

// Dots drawn over one another are one crowd, whose labels stand one under the other; dots
// exactly one dot-width apart touch without that, and each label stands beside its own.
TEST(layout_tour, dots_one_dot_width_apart_are_two_and_closer_ones_a_crowd)
{
    struct apart_case {
        const char* name;
        double apart;  // in pixels: the box of the cities is 800 pixels wide
        bool crowd;
    };
    const apart_case cases[] = {
        {"one dot-width apart", 8, false},
        {"an eighth of a pixel closer", 7.875, true},
        {"on one spot", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        laid_out picture = lay_out_search({{0, 0}, {800 - c.apart, 400}, {800, 400}});
        const tour_layout& view = picture.view;
        EXPECT_EQ(view.city[2].x - view.city[1].x, c.apart);
        bool column = view.label[1].leader && view.label[2].leader && view.label[1].at.x == view.label[2].at.x &&
                      view.label[2].at.y > view.label[1].at.y;
        EXPECT_EQ(column, c.crowd);
        if (!c.crowd) {
            EXPECT_FALSE(view.label[1].leader && view.label[2].leader) << "both stand off their dots";
        }
        std::vector<placed_text> labels = labels_of(view);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i].ink, labels[j].ink)) << labels[i].name << " on " << labels[j].name;
    }
}

}  // namespace
