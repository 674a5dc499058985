// SPDX-License-Identifier: MIT
// tour_picture, end to end: the real program draws what a real run left behind, a real
// renderer (rsvg-convert) turns the picture into pixels, and the pixels are looked at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

struct city {
    double x, y;
};

struct spot {
    double x, y;  // in the picture's pixels
};

struct image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // 0 for black to 255 for white.
    int brightness(double x, double y) const
    {
        int column = int(std::lround(x)), row = int(std::lround(y));
        if (column < 0 || row < 0 || column >= width || row >= height)
            return -1;
        const unsigned char* pixel = &rgb[3 * (std::size_t(row) * width + column)];
        return (pixel[0] + pixel[1] + pixel[2]) / 3;
    }

    // The darkest pixel within a small square around a place: a line two pixels wide
    // rendered with smoothing may fall between pixels.
    int darkest_near(double x, double y, int reach = 1) const
    {
        int darkest = 255;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                int b = brightness(x + dx, y + dy);
                if (b >= 0 && b < darkest)
                    darkest = b;
            }
        return darkest;
    }
};

bool shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

image read_png(const std::string& png)
{
    image picture;
    png_image reader = {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, png.c_str())) {
        ADD_FAILURE() << "no PNG";
        return picture;
    }
    reader.format = PNG_FORMAT_RGB;
    picture.width = int(reader.width);
    picture.height = int(reader.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(reader));
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&reader, &white, picture.rgb.data(), 0, nullptr))
        ADD_FAILURE() << "cannot read the PNG";
    return picture;
}

image render(const temp_folder& folder)
{
    std::string svg = (folder.path() / "tour.svg").string();
    std::string png = (folder.path() / "tour.png").string();
    EXPECT_TRUE(shell("xmllint --noout '" + svg + "'")) << "tour.svg is not well-formed XML";
    if (!shell("rsvg-convert -o '" + png + "' '" + svg + "'")) {
        ADD_FAILURE() << "rsvg-convert cannot render tour.svg";
        return image{};
    }
    return read_png(png);
}

std::string city_file(const std::vector<city>& cities)
{
    std::string text;
    char line[128];
    for (const city& c : cities) {
        std::snprintf(line, sizeof line, "%.17g, %.17g\n", c.x, c.y);
        text += line;
    }
    return text;
}

std::vector<int> tour_order(const temp_folder& folder)
{
    std::vector<int> order;
    std::string text = folder.read("result.txt");
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        order.push_back(std::stoi(text.substr(start, end - start)));
        start = end + 1;
    }
    return order;
}

// Where the picture put each city: the first circle of each city's group.
std::vector<spot> drawn_cities(const std::string& svg)
{
    std::vector<spot> spots;
    std::regex dot("<g><circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
    for (auto match = std::sregex_iterator(svg.begin(), svg.end(), dot); match != std::sregex_iterator(); ++match)
        spots.push_back({std::stod((*match)[1]), std::stod((*match)[2])});
    return spots;
}

double distance_to_segment(spot p, spot a, spot b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The pixels a part of the picture covers with ink, inclusive, in the picture's pixels.
struct ink_box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);

    bool empty() const { return right < left; }
    bool inside(double width, double height) const
    {
        return left >= 0 && top >= 0 && right < width && bottom < height;
    }
    // From a point to the nearest covered pixel's area.
    double distance_to(spot p) const
    {
        double x = std::fmax(left, std::fmin(p.x, right + 1.0)), y = std::fmax(top, std::fmin(p.y, bottom + 1.0));
        return std::hypot(x - p.x, y - p.y);
    }
};

// Whether a line passes over the pixels of a box, looked at every tenth of a pixel along it.
bool runs_through(spot from, spot to, const ink_box& b)
{
    double length = std::hypot(to.x - from.x, to.y - from.y);
    int samples = int(length * 10) + 1;
    for (int k = 0; k <= samples; ++k) {
        double x = from.x + (to.x - from.x) * k / samples, y = from.y + (to.y - from.y) * k / samples;
        if (x >= b.left && x < b.right + 1 && y >= b.top && y < b.bottom + 1)
            return true;
    }
    return false;
}

bool apart(const ink_box& a, const ink_box& b)
{
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

std::ostream& operator<<(std::ostream& out, const ink_box& b)
{
    return out << "[" << b.left << ".." << b.right << " x " << b.top << ".." << b.bottom << "]";
}

// One element of the picture drawn alone, by the picture's own <svg> settings, into a
// window of the picture's plane: the pixels its ink covers. Ink reaching the window's edge
// would be cut off, so it fails the test.
ink_box ink_alone(const temp_folder& folder, const std::string& svg, const std::string& element, double left,
                  double top, int width, int height)
{
    std::smatch root;
    if (!std::regex_search(svg, root, std::regex("<svg [^>]*>"))) {
        ADD_FAILURE() << "no <svg> element";
        return {};
    }
    char window[160];
    std::snprintf(window, sizeof window, "width=\"%d\" height=\"%d\" viewBox=\"%.0f %.0f %d %d\"", width, height,
                  left, top, width, height);
    std::string head = std::regex_replace(root.str(), std::regex("width=\"[0-9]+\" height=\"[0-9]+\" viewBox=\"[^\"]*\""),
                                          window);
    folder.write("alone.svg", head + "\n" + element + "\n</svg>\n");
    std::string png = (folder.path() / "alone.png").string();
    ink_box ink;
    if (!shell("rsvg-convert -o '" + png + "' '" + (folder.path() / "alone.svg").string() + "'")) {
        ADD_FAILURE() << "rsvg-convert cannot render " << element;
        return ink;
    }
    image drawn = read_png(png);
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (drawn.brightness(x, y) >= 250)
                continue;
            EXPECT_TRUE(x > 0 && y > 0 && x < drawn.width - 1 && y < drawn.height - 1)
                << "ink beyond the window round " << element;
            ink.left = std::min(ink.left, x + int(left));
            ink.right = std::max(ink.right, x + int(left));
            ink.top = std::min(ink.top, y + int(top));
            ink.bottom = std::max(ink.bottom, y + int(top));
        }
    }
    EXPECT_FALSE(ink.empty()) << element << " draws nothing";
    return ink;
}

// A text of the picture: a city's number, or a step's, and a line back to what it names.
struct text_part {
    std::string text;
    ink_box ink;
    bool leader = false;
    spot leader_from = {}, leader_to = {};
};

struct arrow_part {
    spot wing_a, tip, wing_b;
    ink_box ink;
};

// The picture taken apart: each part where the renderer draws it.
struct picture_parts {
    double width = 0, height = 0;
    std::vector<spot> dots;          // by city
    std::vector<text_part> labels;   // by city
    std::vector<text_part> numbers;  // the steps' numbers, where there are any
    std::vector<arrow_part> arrows;
    ink_box title;
};

double number_in(const std::smatch& match, int group)
{
    return std::stod(match[group].str());
}

picture_parts take_apart(const temp_folder& folder)
{
    picture_parts parts;
    std::string svg = folder.read("tour.svg");
    std::smatch size;
    if (!std::regex_search(svg, size, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\""))) {
        ADD_FAILURE() << "no size";
        return parts;
    }
    parts.width = number_in(size, 1);
    parts.height = number_in(size, 2);

    const std::string number = "([-0-9.]+)";
    std::regex text("<text class=\"(label|step)\" x=\"" + number + "\" y=\"" + number + "\"[^>]*>([^<]*)</text>");
    std::regex line("<line x1=\"" + number + "\" y1=\"" + number + "\" x2=\"" + number + "\" y2=\"" + number + "\"");
    std::regex dot("^<circle cx=\"" + number + "\" cy=\"" + number + "\"");
    std::regex group("<g>(.*?)</g>");
    for (auto g = std::sregex_iterator(svg.begin(), svg.end(), group); g != std::sregex_iterator(); ++g) {
        std::string inner = (*g)[1].str();
        std::smatch t, l, d;
        if (!std::regex_search(inner, t, text)) {
            ADD_FAILURE() << "a group without its text: " << inner;
            continue;
        }
        text_part part;
        part.text = t[4].str();
        double x = number_in(t, 2), y = number_in(t, 3);
        part.ink = ink_alone(folder, svg, t.str(), x - 80, y - 60, 240, 120);
        if (std::regex_search(inner, l, line)) {
            part.leader = true;
            part.leader_from = {number_in(l, 1), number_in(l, 2)};
            part.leader_to = {number_in(l, 3), number_in(l, 4)};
        }
        if (t[1] == "label") {
            if (!std::regex_search(inner, d, dot)) {
                ADD_FAILURE() << "a city without its dot: " << inner;
                continue;
            }
            parts.dots.push_back({number_in(d, 1), number_in(d, 2)});
            parts.labels.push_back(part);
        } else {
            parts.numbers.push_back(part);
        }
    }
    std::regex arrow("<path class=\"arrow\"[^>]* d=\"M" + number + " " + number + " L" + number + " " + number + " L" +
                     number + " " + number + "\"/>");
    for (auto a = std::sregex_iterator(svg.begin(), svg.end(), arrow); a != std::sregex_iterator(); ++a) {
        const std::smatch& m = *a;
        arrow_part part = {{number_in(m, 1), number_in(m, 2)}, {number_in(m, 3), number_in(m, 4)},
                           {number_in(m, 5), number_in(m, 6)}, {}};
        part.ink = ink_alone(folder, svg, m.str(), part.tip.x - 40, part.tip.y - 40, 80, 80);
        parts.arrows.push_back(part);
    }
    std::smatch title;
    if (std::regex_search(svg, title, std::regex("<text class=\"title\".*?</text>")))
        parts.title = ink_alone(folder, svg, title.str(), -100, -100, int(parts.width) + 600, int(parts.height) + 200);
    else
        ADD_FAILURE() << "no title";
    return parts;
}

// The sample's cities, and a circle of nine listed out of order.
const std::vector<city> SAMPLE = {{12.5, 40}, {3, 7.25}, {-8, 15},     {20, -4.5}, {0, 0},
                                  {-15.75, -10}, {7, 22}, {30, 18}, {-4, -20}, {16, 5}};

std::vector<city> many_at(double x, double y, int count)
{
    return std::vector<city>(std::size_t(count), city{x, y});
}

// Runs the program, then the picture, on the cities.
std::string draw(const temp_folder& folder, const std::vector<city>& cities)
{
    folder.write("citys.txt", city_file(cities));
    program_result search = run_program(folder, {}, {}, output_to::pipe, SHORTEST_TOUR_PATH);
    EXPECT_EQ(search.exit_code, 0);
    program_result picture = run_program(folder);
    EXPECT_EQ(picture.exit_code, 0) << picture.output;
    return picture.output;
}

TEST(tour_picture, draws_every_city_and_the_tour_through_them)
{
    std::vector<city> circle;
    for (int k = 0; k < 9; ++k)
        circle.push_back({100 * std::cos(k * 4 * M_PI / 9), 100 * std::sin(k * 4 * M_PI / 9)});
    struct picture_case {
        const char* name;
        std::vector<city> cities;
        bool expect_clear_pairs = false;  // some pair the tour does not join lies in the open
    };
    const picture_case cases[] = {
        {"the sample", {{12.5, 40}, {3, 7.25}, {-8, 15}, {20, -4.5}, {0, 0}, {-15.75, -10}, {7, 22}, {30, 18},
                        {-4, -20}, {16, 5}},
         true},
        {"a circle listed out of order", circle, true},
        {"a wide flat box", {{0, 0}, {1000, 10}, {500, 0}, {250, 10}, {750, 0}}},
        {"cities on one horizontal line", {{0, 5}, {30, 5}, {10, 5}, {20, 5}}},
        {"cities on one vertical line", {{2, 0}, {2, -30}, {2, 10}}},
        {"coincident cities", {{0, 0}, {5, 5}, {5, 5}, {10, 0}}},
        {"two cities", {{-1, -1}, {1, 1}}},
        {"one city", {{3, 4}}},
        {"cities 1e300 apart", {{0, 0}, {1e300, 0}, {0, 1e300}, {1e300, 1e300}}, true},
        {"cities 1e-300 apart", {{0, 0}, {1e-300, 0}, {0, 2e-300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        draw(folder, c.cities);
        std::string svg = folder.read("tour.svg");
        image picture = render(folder);
        ASSERT_GT(picture.width, 0);
        std::vector<spot> spots = drawn_cities(svg);
        ASSERT_EQ(spots.size(), c.cities.size()) << svg;

        // The picture's size is what the SVG says, and every city stands inside it.
        std::smatch size;
        ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
        EXPECT_EQ(picture.width, std::stoi(size[1]));
        EXPECT_EQ(picture.height, std::stoi(size[2]));
        for (const spot& s : spots) {
            EXPECT_GE(s.x, 20);
            EXPECT_LE(s.x, picture.width - 20);
            EXPECT_GE(s.y, 20);
            EXPECT_LE(s.y, picture.height - 20);
        }

        // One scale for both axes, y upwards: a step in the city file is the same step in
        // the picture, turned upside down, times one factor.
        double widest = 0, scale = 0;
        for (std::size_t i = 0; i < c.cities.size(); ++i) {
            for (std::size_t j = 0; j < c.cities.size(); ++j) {
                double apart = std::hypot(c.cities[i].x / 2 - c.cities[j].x / 2, c.cities[i].y / 2 - c.cities[j].y / 2);
                if (apart > widest) {
                    widest = apart;
                    scale = std::hypot(spots[i].x - spots[j].x, spots[i].y - spots[j].y) / (2 * apart);
                }
            }
        }
        for (std::size_t i = 1; i < c.cities.size(); ++i) {
            EXPECT_NEAR(spots[i].x - spots[0].x, (c.cities[i].x / 2 - c.cities[0].x / 2) * 2 * scale, 0.2) << i;
            EXPECT_NEAR(spots[i].y - spots[0].y, -(c.cities[i].y / 2 - c.cities[0].y / 2) * 2 * scale, 0.2) << i;
        }

        // A dark dot at every city.
        for (std::size_t k = 0; k < spots.size(); ++k)
            EXPECT_LT(picture.brightness(spots[k].x, spots[k].y), 100) << "city " << k;

        // The line runs through the middle of every step of the tour...
        std::vector<int> order = tour_order(folder);
        ASSERT_EQ(order.size(), c.cities.size());
        std::vector<std::pair<spot, spot>> steps;
        for (std::size_t k = 0; k < order.size() && order.size() > 1; ++k) {
            spot a = spots[order[k]], b = spots[order[(k + 1) % order.size()]];
            steps.push_back({a, b});
            EXPECT_LT(picture.darkest_near((a.x + b.x) / 2, (a.y + b.y) / 2), 200) << "step " << k;
        }
        // ...and not through the middle of a pair it does not join, where that middle is
        // clear of every step, dot and label.
        int clear_pairs = 0;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            for (std::size_t j = i + 1; j < spots.size(); ++j) {
                spot middle = {(spots[i].x + spots[j].x) / 2, (spots[i].y + spots[j].y) / 2};
                bool clear = middle.y > 50;
                for (const auto& step : steps)
                    clear = clear && distance_to_segment(middle, step.first, step.second) > 12;
                for (const spot& s : spots)
                    clear = clear && std::hypot(middle.x - s.x - 20, middle.y - s.y + 6) > 30;
                if (clear) {
                    ++clear_pairs;
                    EXPECT_EQ(picture.darkest_near(middle.x, middle.y, 2), 255) << "pair " << i << " " << j;
                }
            }
        }
        if (c.expect_clear_pairs) {
            EXPECT_GT(clear_pairs, 0) << "no pair to look between";
        }
    }
}

// The picture's size to the pixel: the larger side of the cities' box 800 pixels, a margin
// of 48 round it (more where the labels need it), at least 360 wide, a band of 40 for the
// title and 24 more for each further line of it, and a part of a pixel made a whole one.
TEST(tour_picture, is_as_wide_and_as_tall_as_its_cities_and_title_need)
{
    struct size_case {
        const char* name;
        std::vector<city> cities;
        int width, height;
    };
    const size_case cases[] = {
        {"the unit square", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 896, 936},
        {"the sample: 610 by 800 pixels of cities", SAMPLE, 706, 936},
        {"a wide flat box: 8 pixels tall", {{0, 0}, {1000, 10}, {500, 0}, {250, 10}, {750, 0}}, 896, 144},
        {"a sixth of the width tall: 133.3 pixels", {{0, 0}, {6, 1}}, 896, 270},
        {"a vertical line: the narrowest picture", {{2, 0}, {2, -30}, {2, 10}}, 360, 936},
        {"a narrow picture whose length takes a line of its own", {{2, 0}, {2, -3e15}, {2, 1e15}}, 360, 960},
        {"a length of 301 digits over five lines", {{0, 0}, {1e300, 0}, {0, 1e300}, {1e300, 1e300}}, 896, 1032},
        {"one city: the start value over eight lines", {{3, 4}}, 360, 304},
        {"twenty cities on one spot: their column needs a margin of 208", many_at(5, 5, 20), 416, 456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        draw(folder, c.cities);
        std::string svg = folder.read("tour.svg");
        char size[128];
        std::snprintf(size, sizeof size, "width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\"", c.width, c.height, c.width,
                      c.height);
        EXPECT_NE(svg.substr(0, svg.find('>')).find(size), std::string::npos) << svg.substr(0, svg.find('>'));
        image picture = render(folder);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }
}

TEST(tour_picture, every_label_stands_inside_the_picture_clear_of_the_rest)
{
    std::vector<city> cluster = {{0, 0}};
    for (int k = 0; k < 12; ++k)
        cluster.push_back({1000 + k % 4 * 0.7, 1000 + k / 4 * 0.9});
    std::vector<city> row;
    for (int k = 0; k < 19; ++k)
        row.push_back({double(k), 0});
    row.push_back({1000, 3});
    // Ten cities within a unit at each end of a long way: each ten a spot in the picture.
    std::vector<city> two_clusters;
    for (int k = 0; k < 20; ++k)
        two_clusters.push_back({k / 10 * 1000 + k % 4 * 0.7, k / 10 * 300 + k % 10 / 4 * 0.9});
    // Cities on one spot among cities with room round them.
    std::vector<city> spot_among_others;
    for (int k = 0; k < 14; ++k)
        spot_among_others.push_back(k % 2 ? city{50, 50} : city{double(k * 37 % 100), double(k * k % 90)});
    struct layout_case {
        const char* name;
        std::vector<city> cities;
    };
    const layout_case cases[] = {
        {"the sample", SAMPLE},
        {"city 0 the rightmost", {{100, 0}, {0, 0}, {50, 30}, {20, -10}}},
        {"city 0 in the top right corner", {{30, 20}, {0, 0}, {30, 0}, {0, 20}, {15, 10}}},
        {"twelve cities in a cluster far from the start", cluster},
        {"nineteen cities in a short row and one far away", row},
        {"twelve cities on one spot", many_at(5, 5, 12)},
        {"twenty cities on one spot", many_at(5, 5, 20)},
        {"two tight clusters", two_clusters},
        {"cities on one spot among others", spot_among_others},
        {"cities on one horizontal line", {{0, 5}, {30, 5}, {10, 5}, {20, 5}}},
        {"a narrow picture with a long length", {{2, 0}, {2, -3e15}, {2, 1e15}}},
        {"one city", {{3, 4}}},
        {"cities 1e300 apart", {{0, 0}, {1e300, 0}, {0, 1e300}, {1e300, 1e300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        draw(folder, c.cities);
        picture_parts parts = take_apart(folder);
        ASSERT_EQ(parts.labels.size(), c.cities.size());
        EXPECT_TRUE(parts.title.inside(parts.width, parts.height)) << "the title " << parts.title;

        std::vector<const text_part*> texts;
        for (std::size_t k = 0; k < parts.labels.size(); ++k) {
            // "00 起点": 00, the start
            char number[8];
            std::snprintf(number, sizeof number, "%02d", int(k));
            EXPECT_EQ(parts.labels[k].text, k == 0 ? "00 \xe8\xb5\xb7\xe7\x82\xb9" : number);
            texts.push_back(&parts.labels[k]);
        }
        for (const text_part& step : parts.numbers)
            texts.push_back(&step);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const text_part& t = *texts[i];
            SCOPED_TRACE(t.text);
            EXPECT_TRUE(t.ink.inside(parts.width, parts.height)) << t.ink;
            EXPECT_TRUE(apart(t.ink, parts.title)) << t.ink << " the title " << parts.title;
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_TRUE(apart(t.ink, texts[j]->ink)) << t.ink << " " << texts[j]->text << " " << texts[j]->ink;
            // A dot's radius is 4; the start's ring reaches 10.
            for (std::size_t city = 0; city < parts.dots.size(); ++city)
                EXPECT_GT(t.ink.distance_to(parts.dots[city]), city == 0 ? 10 : 4) << t.ink << " city " << city;
            for (const arrow_part& arrow : parts.arrows)
                EXPECT_TRUE(apart(t.ink, arrow.ink)) << t.ink << " an arrow " << arrow.ink;
        }
        // A line back to a label crosses no other text, no arrow, and no dot but those of
        // the crowd it starts in: the dots drawn over its own, and over those, and so on.
        std::vector<int> crowd(parts.dots.size());
        for (std::size_t k = 0; k < crowd.size(); ++k)
            crowd[k] = int(k);
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < crowd.size(); ++i) {
                for (std::size_t j = 0; j < crowd.size(); ++j) {
                    // A dot's radius is 4; the start's ring reaches 10.
                    double reach = (i == 0 ? 10 : 4) + (j == 0 ? 10 : 4);
                    bool over = std::fabs(parts.dots[i].x - parts.dots[j].x) < reach &&
                                std::fabs(parts.dots[i].y - parts.dots[j].y) < reach;
                    if (over && crowd[j] < crowd[i]) {
                        crowd[i] = crowd[j];
                        joined = true;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const text_part& t = *texts[i];
            if (!t.leader)
                continue;
            SCOPED_TRACE("the line back to " + t.text);
            for (std::size_t j = 0; j < texts.size(); ++j) {
                if (j != i) {
                    EXPECT_FALSE(runs_through(t.leader_from, t.leader_to, texts[j]->ink)) << texts[j]->text;
                }
            }
            for (const arrow_part& arrow : parts.arrows)
                EXPECT_FALSE(runs_through(t.leader_from, t.leader_to, arrow.ink)) << "an arrow " << arrow.ink;
            int own = i < parts.labels.size() ? crowd[i] : -1;
            for (std::size_t city = 0; city < parts.dots.size(); ++city) {
                if (crowd[city] != own) {
                    // Less the rounding of the picture's coordinates to a tenth of a pixel.
                    EXPECT_GT(distance_to_segment(parts.dots[city], t.leader_from, t.leader_to), (city == 0 ? 10 : 4) - 0.1)
                        << "city " << city;
                }
            }
        }
        // Each city's number beside its dot, or a line from the dot to it.
        for (std::size_t k = 0; k < parts.labels.size(); ++k) {
            const text_part& label = parts.labels[k];
            spot dot = parts.dots[k];
            bool beside = label.ink.distance_to(dot) <= (k == 0 ? 30 : 24);
            bool led = label.leader && std::hypot(label.leader_from.x - dot.x, label.leader_from.y - dot.y) <= 12 &&
                       label.ink.distance_to(label.leader_to) <= 6;
            EXPECT_TRUE(beside || led) << "city " << k << " at " << dot.x << " " << dot.y << ", its number " << label.ink;
        }
    }
}

TEST(tour_picture, the_order_can_be_read_where_steps_share_ground)
{
    struct order_case {
        const char* name;
        std::vector<city> cities;
    };
    const order_case cases[] = {
        {"out and back along a line", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"out and back from the middle of a line", {{10, 0}, {0, 0}, {20, 0}, {30, 0}, {45, 0}}},
        {"up and down a vertical line", {{0, 0}, {0, 10}, {0, 25}, {0, 40}, {0, 50}}},
        {"along a slanting line", {{0, 0}, {3, 1}, {9, 3}, {6, 2}, {12, 4}}},
        {"two cities", {{-1, -1}, {1, 1}}},
        {"a loop thinner than the line", {{0, 0}, {1000, 0}, {1000, 1}, {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        draw(folder, c.cities);
        picture_parts parts = take_apart(folder);
        std::vector<int> order = tour_order(folder);
        ASSERT_EQ(order.size(), c.cities.size());
        ASSERT_EQ(parts.dots.size(), c.cities.size());
        const std::size_t n = order.size();

        // Each step long enough for one has one arrow of its own: beside the step, pointing
        // the way the tour goes.
        std::vector<spot> centre;
        for (const arrow_part& a : parts.arrows)
            centre.push_back({(a.tip.x + (a.wing_a.x + a.wing_b.x) / 2) / 2, (a.tip.y + (a.wing_a.y + a.wing_b.y) / 2) / 2});
        std::vector<int> arrow_of_step(n, -1), step_of_arrow(parts.arrows.size(), -1);
        for (std::size_t k = 0; k < n; ++k) {
            spot a = parts.dots[order[k]], b = parts.dots[order[(k + 1) % n]];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            for (std::size_t i = 0; i < parts.arrows.size() && length > 0; ++i) {
                const arrow_part& arrow = parts.arrows[i];
                double dx = arrow.tip.x - (arrow.wing_a.x + arrow.wing_b.x) / 2;
                double dy = arrow.tip.y - (arrow.wing_a.y + arrow.wing_b.y) / 2;
                double along = (dx * (b.x - a.x) + dy * (b.y - a.y)) / (std::hypot(dx, dy) * length);
                if (along < 0.95 || distance_to_segment(centre[i], a, b) > 16)
                    continue;
                EXPECT_EQ(arrow_of_step[k], -1) << "step " << k << " has two arrows";
                EXPECT_EQ(step_of_arrow[i], -1) << "arrow " << i << " stands for two steps";
                arrow_of_step[k] = int(i);
                step_of_arrow[i] = int(k);
            }
            if (length >= 30) {
                EXPECT_NE(arrow_of_step[k], -1) << "step " << k << " has no arrow";
            }
        }
        // No arrow hides another, or a dot.
        for (std::size_t i = 0; i < parts.arrows.size(); ++i) {
            EXPECT_NE(step_of_arrow[i], -1) << "arrow " << i << " stands for no step";
            for (std::size_t j = i + 1; j < parts.arrows.size(); ++j)
                EXPECT_TRUE(apart(parts.arrows[i].ink, parts.arrows[j].ink)) << parts.arrows[i].ink << " " << parts.arrows[j].ink;
            for (const spot& dot : parts.dots)
                EXPECT_GT(parts.arrows[i].ink.distance_to(dot), 4) << parts.arrows[i].ink;
        }
        // And each arrow has its step's number beside it, 1 for the step out of city 0:
        // nearer to it than to any other arrow.
        EXPECT_EQ(parts.numbers.size(), parts.arrows.size());
        for (const text_part& number : parts.numbers) {
            SCOPED_TRACE(number.text);
            std::size_t step = std::size_t(std::stoi(number.text)) - 1;
            ASSERT_LT(step, n);
            int own = arrow_of_step[step];
            ASSERT_NE(own, -1) << "a number for a step without an arrow";
            double near = number.ink.distance_to(centre[std::size_t(own)]);
            EXPECT_LE(near, 24) << number.ink;
            for (std::size_t i = 0; i < centre.size(); ++i) {
                if (int(i) != own) {
                    EXPECT_GT(number.ink.distance_to(centre[i]), near) << number.ink << " arrow " << i;
                }
            }
        }
    }
}

TEST(tour_picture, reads_result_files_with_either_line_end)
{
    // The triangle's two tours are equally long; the program's answer is the first, 0 1 2.
    for (const char* result : {"0\n1\n2\n", "0\r\n1\r\n2\r\n", "0\n1\n2"}) {
        SCOPED_TRACE(result);
        temp_folder folder;
        folder.write("citys.txt", "0, 0\n3, 0\n0, 4\n");
        folder.write("result.txt", result);
        program_result run = run_program(folder);
        EXPECT_EQ(run.exit_code, 0) << run.output;
        // "已画出行程: tour.svg (3 个城市, 最短行程12.000000)": the tour is drawn
        EXPECT_EQ(run.output, with_line_ends("\xd2\xd1\xbb\xad\xb3\xf6\xd0\xd0\xb3\xcc: tour.svg (3 \xb8\xf6\xb3\xc7\xca\xd0, "
                                   "\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc" "12.000000)\n"));
        EXPECT_TRUE(folder.exists("tour.svg"));
        EXPECT_FALSE(folder.exists("tour.svg.part"));
    }
}

TEST(tour_picture, says_what_is_wrong_and_leaves_the_older_picture)
{
    struct fault_case {
        const char* name;
        std::string city_file;    // empty: none
        std::string result_file;  // empty: none
        std::string message;
        const char* result_link = nullptr;  // result.txt as a link to this, if given
    };
    const std::string triangle = "0, 0\n3, 0\n0, 4\n";
    // "读取文件失败: citys.txt": reading citys.txt failed
    const std::string no_cities = "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc: citys.txt\n";
    const fault_case cases[] = {
        {"no city file", "", "0\n1\n2\n", no_cities},
        {"a malformed city file", "x, y\n0, 0\n", "0\n1\n", no_cities},
        // "读取文件失败: result.txt": reading result.txt failed
        {"no result file", triangle, "", "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc: result.txt\n"},
        // "result.txt 第 2 行不是城市编号": line 2 of result.txt is not a city number
        {"a line that is not a number", triangle, "0\nx\n2\n",
         "result.txt \xb5\xda 2 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        {"a blank line", triangle, "0\n\n1\n2\n",
         "result.txt \xb5\xda 2 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        {"a signed number", triangle, "0\n-1\n2\n",
         "result.txt \xb5\xda 2 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        {"a number with a blank after it", triangle, "0\n1 \n2\n",
         "result.txt \xb5\xda 2 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        // "result.txt 第 3 行: 城市 01 出现了两次": line 3, city 01 comes twice
        {"a number twice", triangle, "0\n1\n1\n",
         "result.txt \xb5\xda 3 \xd0\xd0: \xb3\xc7\xca\xd0 01 \xb3\xf6\xcf\xd6\xc1\xcb\xc1\xbd\xb4\xce\n"},
        // "result.txt 第 3 行: citys.txt 中没有城市 07": line 3, citys.txt has no city 07
        {"a number out of range", triangle, "0\n1\n7\n",
         "result.txt \xb5\xda 3 \xd0\xd0: citys.txt \xd6\xd0\xc3\xbb\xd3\xd0\xb3\xc7\xca\xd0 07\n"},
        {"a number far out of range", triangle, "0\n1\n99999999999\n",
         "result.txt \xb5\xda 3 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        // "result.txt 第 1 行应为 0: 行程从城市 00 出发": line 1 must be 0, the tour starts at city 00
        {"a first line other than 0", triangle, "1\n0\n2\n",
         "result.txt \xb5\xda 1 \xd0\xd0\xd3\xa6\xce\xaa 0: \xd0\xd0\xb3\xcc\xb4\xd3\xb3\xc7\xca\xd0 00 \xb3\xf6\xb7\xa2\n"},
        // The same: line 1 is held to 0 before 7 is found to be no city of the file.
        {"a first line that names no city of the file", triangle, "7\n1\n2\n",
         "result.txt \xb5\xda 1 \xd0\xd0\xd3\xa6\xce\xaa 0: \xd0\xd0\xb3\xcc\xb4\xd3\xb3\xc7\xca\xd0 00 \xb3\xf6\xb7\xa2\n"},
        // "result.txt 有 2 个城市, citys.txt 有 3 个": result.txt has 2 cities, citys.txt has 3
        {"fewer cities than the city file", triangle, "0\n2\n",
         "result.txt \xd3\xd0 2 \xb8\xf6\xb3\xc7\xca\xd0, citys.txt \xd3\xd0 3 \xb8\xf6\n"},
        {"an empty result file", triangle, "\n",
         "result.txt \xb5\xda 1 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        // "result.txt 第 1 行不是城市编号": line 1 of result.txt is not a city number
        {"an endless result file of zero bytes", triangle, "",
         "result.txt \xb5\xda 1 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n", "/dev/zero"},
        // "result.txt 第 4 行: 城市 00 出现了两次": line 4, city 00 comes twice
        {"a line past the last city", triangle, "0\n1\n2\n0\n",
         "result.txt \xb5\xda 4 \xd0\xd0: \xb3\xc7\xca\xd0 00 \xb3\xf6\xcf\xd6\xc1\xcb\xc1\xbd\xb4\xce\n"},
        // "无法画图: citys.txt 中城市 01 的坐标不是有限的数": city 01 cannot be drawn
        {"an infinite coordinate", "0, 0\n1e400, 0\n0, 4\n", "0\n1\n2\n",
         "\xce\xde\xb7\xa8\xbb\xad\xcd\xbc: citys.txt \xd6\xd0\xb3\xc7\xca\xd0 01 "
         "\xb5\xc4\xd7\xf8\xb1\xea\xb2\xbb\xca\xc7\xd3\xd0\xcf\xde\xb5\xc4\xca\xfd\n"},
        {"two infinite coordinates: the first is named", "0, 0\n3, 0\n0, 1e400\n-1e400, 0\n", "0\n1\n2\n3\n",
         "\xce\xde\xb7\xa8\xbb\xad\xcd\xbc: citys.txt \xd6\xd0\xb3\xc7\xca\xd0 02 "
         "\xb5\xc4\xd7\xf8\xb1\xea\xb2\xbb\xca\xc7\xd3\xd0\xcf\xde\xb5\xc4\xca\xfd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        if (!c.city_file.empty())
            folder.write("citys.txt", c.city_file);
        if (!c.result_file.empty())
            folder.write("result.txt", c.result_file);
        if (c.result_link)
            std::filesystem::create_symlink(c.result_link, folder.path() / "result.txt");
        folder.write("tour.svg", "an older picture");
        program_result run = run_program(folder);
        EXPECT_EQ(run.output, with_line_ends(c.message));
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.read("tour.svg"), "an older picture");
    }
}

TEST(tour_picture, says_when_the_picture_cannot_be_written)
{
    temp_folder folder;
    folder.write("citys.txt", "0, 0\n3, 0\n0, 4\n");
    folder.write("result.txt", "0\n1\n2\n");
    std::filesystem::create_directory(folder.path() / "tour.svg");
    program_result run = run_program(folder);
    // "无法写入 tour.svg": tour.svg cannot be written
    EXPECT_EQ(run.output, with_line_ends("\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb tour.svg\n"));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "tour.svg"));
    EXPECT_FALSE(folder.exists("tour.svg.part"));
}

// A result.txt still being written, or one that never ends: a named pipe the test keeps
// open, so a reader that went on to the end of a line or of the file would wait for ever.
TEST(tour_picture, reads_no_further_than_the_first_fault)
{
    std::string twenty_cities, twenty_lines;
    for (int k = 0; k < 20; ++k) {
        twenty_cities += std::to_string(k) + ", " + std::to_string(k * k % 7) + "\n";
        twenty_lines += std::to_string(k) + "\n";
    }
    struct fault_case {
        const char* name;
        std::string city_file;
        std::string result_start;  // what the pipe holds; more may come
        std::string message;
    };
    const fault_case cases[] = {
        // "result.txt 第 2 行不是城市编号": line 2 of result.txt is not a city number
        {"a line that is not a number", "0, 0\n3, 0\n0, 4\n", "0\nx",
         "result.txt \xb5\xda 2 \xd0\xd0\xb2\xbb\xca\xc7\xb3\xc7\xca\xd0\xb1\xe0\xba\xc5\n"},
        // "result.txt 第 21 行: 城市 00 出现了两次": line 21, city 00 comes twice
        {"a line past twenty cities", twenty_cities, twenty_lines + "0\n",
         "result.txt \xb5\xda 21 \xd0\xd0: \xb3\xc7\xca\xd0 00 \xb3\xf6\xcf\xd6\xc1\xcb\xc1\xbd\xb4\xce\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        folder.write("citys.txt", c.city_file);
        folder.write("tour.svg", "an older picture");
        std::string pipe = (folder.path() / "result.txt").string();
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        // Read and write, so opening it waits for no one and the reader never sees its end.
        int writer = open(pipe.c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, c.result_start.data(), c.result_start.size()), ssize_t(c.result_start.size()));
        program_result run = run_program(folder);
        close(writer);
        EXPECT_EQ(run.output, with_line_ends(c.message));
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.read("tour.svg"), "an older picture");
    }
}

TEST(tour_picture, refuses_a_result_that_is_not_the_shortest_tour_of_the_city_file)
{
    // "result.txt 不是 citys.txt 的最短行程, 请重新运行 shortest_tour": result.txt is not the
    // shortest tour of citys.txt, run shortest_tour again
    const std::string not_the_answer =
        "result.txt \xb2\xbb\xca\xc7 citys.txt \xb5\xc4\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc, "
        "\xc7\xeb\xd6\xd8\xd0\xc2\xd4\xcb\xd0\xd0 shortest_tour\n";
    // The square's shortest tour is 0 1 3 2; with its corners numbered otherwise, 0 2 1 3.
    const std::string square = "0, 0\n1, 0\n0, 1\n1, 1\n";
    const std::string renumbered = "0, 0\n1, 1\n1, 0\n0, 1\n";
    struct stale_case {
        const char* name;
        std::string searched;     // the city file of the run that wrote result.txt, if one did
        std::string city_file;    // citys.txt when the picture is drawn
        std::string result_file;  // or result.txt as written by hand
    };
    const stale_case cases[] = {
        {"citys.txt changed after the run", square, renumbered, ""},
        {"a longer tour", "", square, "0\n3\n1\n2\n"},
        {"the shortest tour the other way round", "", square, "0\n2\n3\n1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        if (!c.searched.empty()) {
            folder.write("citys.txt", c.searched);
            ASSERT_EQ(run_program(folder, {}, {}, output_to::pipe, SHORTEST_TOUR_PATH).exit_code, 0);
        } else {
            folder.write("result.txt", c.result_file);
        }
        folder.write("citys.txt", c.city_file);
        folder.write("tour.svg", "an older picture");
        program_result run = run_program(folder);
        EXPECT_EQ(run.output, with_line_ends(not_the_answer));
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.read("tour.svg"), "an older picture");
    }
}

// Writes past a size fail, with EFBIG rather than a signal, for the programs the test
// starts meanwhile: they inherit the limit and the ignored SIGXFSZ. The test itself writes
// no file while the limit holds. A full disk fails a write the same way, half-way.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        saved_handler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, saved_handler_);
    }

private:
    rlimit saved_ = {};
    sighandler_t saved_handler_ = SIG_DFL;
};

TEST(tour_picture, a_picture_cut_short_leaves_the_older_one)
{
    std::vector<city> twenty;
    for (int k = 0; k < 20; ++k)
        twenty.push_back({double(k * 37 % 20), double(k * k % 11)});
    struct cut_case {
        const char* name;
        std::vector<city> cities;
    };
    const cut_case cases[] = {
        // Small enough to wait in the stream's buffer until the file is closed.
        {"cut short as it is closed", {{0, 0}, {3, 0}, {0, 4}}},
        // Larger than the buffer (4 KiB on both systems): written on the way.
        {"cut short as it is written", twenty},
    };
    constexpr rlim_t LIMIT = 256;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        folder.write("citys.txt", city_file(c.cities));
        ASSERT_EQ(run_program(folder, {}, {}, output_to::pipe, SHORTEST_TOUR_PATH).exit_code, 0);
        folder.write("tour.svg", "an older picture");
        program_result run;
        {
            file_size_limit limit(LIMIT);
            run = run_program(folder);
        }
        // "无法写入 tour.svg": tour.svg cannot be written
        EXPECT_EQ(run.output, with_line_ends("\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb tour.svg\n"));
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.read("tour.svg"), "an older picture");
        EXPECT_FALSE(folder.exists("tour.svg.part"));
        // Without the limit it is drawn, larger than the limit, and the large one larger
        // than the buffer.
        ASSERT_EQ(run_program(folder).exit_code, 0);
        EXPECT_GT(folder.read("tour.svg").size(), c.cities.size() > 3 ? 4096 : LIMIT);
    }
}

// The title's words, without any markup inside: the picture's first text.
std::string title_of(const std::string& svg)
{
    std::smatch title;
    if (!std::regex_search(svg, title, std::regex("<text[^>]*>(.*?)</text>")))
        return "";
    return std::regex_replace(title[1].str(), std::regex("<[^>]*>"), "");
}

// The number after 最短行程 (shortest trip): GBK in the report, UTF-8 in the picture.
std::string length_after(const std::string& text, const std::string& words)
{
    std::size_t at = text.find(words);
    if (at == std::string::npos)
        return "";
    at += words.size();
    return text.substr(at, text.find_first_not_of("0123456789.-infa", at) - at);
}

TEST(tour_picture, the_title_gives_the_length_the_report_printed)
{
    // One city: no tour is tried, and the report gives the start value 1e200, as printf
    // writes it; cities 1e300 apart: a length of 301 digits.
    std::vector<std::vector<city>> city_sets = {{{3, 4}}, {{0, 0}, {1e300, 0}, {0, 1e300}, {1e300, 1e300}}};
    std::mt19937_64 random(1222);
    for (int round = 0; round < 8; ++round) {
        int count = 3 + round % 6;
        double size = std::pow(10.0, double(int(round * 37 % 13) - 6));
        std::uniform_real_distribution<double> coordinate(-size, size);
        std::vector<city> cities;
        for (int k = 0; k < count; ++k)
            cities.push_back({coordinate(random), coordinate(random)});
        city_sets.push_back(cities);
    }
    for (const auto& cities : city_sets) {
        SCOPED_TRACE(city_file(cities));
        temp_folder folder;
        folder.write("citys.txt", city_file(cities));
        program_result search = run_program(folder, {}, {}, output_to::pipe, SHORTEST_TOUR_PATH);
        ASSERT_EQ(search.exit_code, 0);
        ASSERT_EQ(run_program(folder).exit_code, 0);
        std::string reported = length_after(search.output, "\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc");
        ASSERT_FALSE(reported.empty());
        // "N 个城市, 最短行程L": N cities, shortest trip L
        EXPECT_EQ(title_of(folder.read("tour.svg")),
                  std::to_string(cities.size()) + " \xe4\xb8\xaa\xe5\x9f\x8e\xe5\xb8\x82, "
                  "\xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b" + reported);
    }
}

}  // namespace
