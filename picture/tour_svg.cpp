// SPDX-License-Identifier: MIT
// The text of "tour.svg", the picture of a tour as the layout places it: small enough to
// read by eye, one line for each city, coordinates rounded to a tenth of a pixel.
#include "picture/tour_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "picture/tour_layout.h"

namespace {

// The picture's text, built whole before anything is done with it.
struct svg_text {
    char bytes[65536];
    std::size_t size = 0;
    bool overflowed = false;

    void add(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        int written = std::vsnprintf(bytes + size, sizeof bytes - size, format, arguments);
        va_end(arguments);
        if (written < 0 || std::size_t(written) >= sizeof bytes - size)
            overflowed = true;
        else
            size += std::size_t(written);
    }
};

svg_text picture;

constexpr const char* LINE_COLOUR = "#2060c0";

void add_leader(const label_place& label)
{
    if (label.leader)
        picture.add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#909090\" stroke-width=\"1\"/>",
                    label.leader_from.x, label.leader_from.y, label.leader_to.x, label.leader_to.y);
}

// A label's text runs from where it is placed, or up to there.
const char* alignment(const label_place& label)
{
    return label.ends_at ? " text-anchor=\"end\"" : "";
}

// The title, the length going on over further lines where the layout breaks it.
void add_title(const tour_layout& view, const char* words, const char* length_text)
{
    int length = int(std::strlen(length_text));
    int first = std::min(view.title.first, length);
    picture.add("<text class=\"title\" x=\"%.0f\" y=\"%.0f\" font-size=\"%d\">%s%.*s", TITLE_LEFT, TITLE_BASELINE,
                TITLE_SIZE, words, first, length_text);
    for (int at = first; at < length; at += view.title.per_line)
        picture.add("<tspan x=\"%.0f\" dy=\"%d\">%.*s</tspan>", TITLE_LEFT, TITLE_LINE,
                    std::min(view.title.per_line, length - at), length_text + at);
    picture.add("</text>\n");
}

void draw(const drawn_tour& tour, const char* length_text, const picture_words& words)
{
    char title[128];
    std::snprintf(title, sizeof title, "%d%s", int(tour.count), tour.count == 1 ? words.one_city : words.cities);
    const int32_t first = tour.order[0];
    char start[64];
    std::snprintf(start, sizeof start, "%02d %s", int(first), words.start);
    static tour_layout view;
    view = lay_out_tour(tour, title, start, length_text);
    picture.size = 0;
    picture.overflowed = false;
    picture.add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                "font-family=\"sans-serif\" font-size=\"%d\">\n",
                std::ceil(view.width), std::ceil(view.height), std::ceil(view.width), std::ceil(view.height),
                LABEL_SIZE);
    picture.add("<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    add_title(view, title, length_text);

    if (tour.count > 1) {
        picture.add("<path class=\"tour\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\" stroke-linejoin=\"round\" d=\"",
                    LINE_COLOUR);
        for (int32_t k = 0; k < tour.count; ++k) {
            const spot& p = view.city[tour.order[k]];
            picture.add("%s%.1f %.1f", k == 0 ? "M" : " L", p.x, p.y);
        }
        picture.add(tour.closed ? " Z\"/>\n" : "\"/>\n");
    }
    // Each step's arrow, pointing the way the tour goes, and its number where it has one.
    for (int32_t k = 0; k < steps_of(tour); ++k) {
        const arrow_place& arrow = view.arrow[k];
        if (!arrow.drawn)
            continue;
        picture.add("<path class=\"arrow\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\" stroke-linejoin=\"round\" "
                    "d=\"M%.1f %.1f L%.1f %.1f L%.1f %.1f\"/>\n",
                    LINE_COLOUR, arrow.wing_a.x, arrow.wing_a.y, arrow.tip.x, arrow.tip.y, arrow.wing_b.x, arrow.wing_b.y);
        if (view.numbered) {
            picture.add("<g>");
            add_leader(arrow.number);
            picture.add("<text class=\"step\" x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" fill=\"%s\">%d</text></g>\n",
                        arrow.number.at.x, arrow.number.at.y, NUMBER_SIZE, LINE_COLOUR, int(k + 1));
        }
    }

    for (int32_t city = 0; city < tour.count; ++city) {
        const spot& p = view.city[city];
        const label_place& label = view.label[city];
        picture.add("<g><circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"#202020\"/>", p.x, p.y);
        add_leader(label);
        if (city == first) {
            // The start: a ring round the dot, and the word for it beside its number.
            picture.add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"9\" fill=\"none\" stroke=\"#c02020\" stroke-width=\"2\"/>",
                        p.x, p.y);
            picture.add("<text class=\"label\" x=\"%.1f\" y=\"%.1f\"%s>%s</text></g>\n", label.at.x, label.at.y,
                        alignment(label), start);
        } else {
            picture.add("<text class=\"label\" x=\"%.1f\" y=\"%.1f\"%s>%02d</text></g>\n", label.at.x, label.at.y,
                        alignment(label), int(city));
        }
    }
    picture.add("</svg>\n");
}

}  // namespace

const char* tour_svg_text(const drawn_tour& tour, const char* length_text, const picture_words& words,
                          std::size_t* size)
{
    draw(tour, length_text, words);
    *size = picture.overflowed ? 0 : picture.size;
    return picture.overflowed ? nullptr : picture.bytes;
}

int32_t first_city_not_finite(const city_point* cities, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        if (!std::isfinite(cities[k].x) || !std::isfinite(cities[k].y))
            return k;
    }
    return -1;
}
