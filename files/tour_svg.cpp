// Writing "tour.svg", the picture of a tour: small enough to read by eye, one line for each
// city and one path for the tour, coordinates rounded to a tenth of a pixel.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "../solver/tables.h"
#include "tour_files.h"

namespace {

// The larger side of the cities' box, the room around it for the dots and their labels,
// and the band at the top for the title, in pixels.
constexpr long double DRAWN = 800;
constexpr long double MARGIN = 48;
constexpr long double TITLE = 40;
// Narrow boxes (one city, cities on one vertical line) still leave room for the title.
constexpr long double NARROWEST = 360;
constexpr long double ARROW = 6;
constexpr int LABEL_LINE = 16;

// Where the cities go in the picture. The box is measured in long double, whose exponent
// range no difference of two doubles leaves, so cities 10^308 apart draw as well as any.
struct layout {
    long double left, top;  // the picture's place of the box's lowest x and highest y
    long double scale;
    long double min_x, max_y;
    long double width, height;
};

layout fit_cities()
{
    long double min_x = cities[0].x, max_x = cities[0].x, min_y = cities[0].y, max_y = cities[0].y;
    for (int32_t k = 1; k < city_count; ++k) {
        min_x = std::fmin(min_x, (long double)cities[k].x);
        max_x = std::fmax(max_x, (long double)cities[k].x);
        min_y = std::fmin(min_y, (long double)cities[k].y);
        max_y = std::fmax(max_y, (long double)cities[k].y);
    }
    long double extent_x = max_x - min_x, extent_y = max_y - min_y;
    long double larger = std::fmax(extent_x, extent_y);
    // One scale for both axes keeps a circle of cities round.
    long double scale = larger > 0 ? DRAWN / larger : 0;
    layout view;
    view.scale = scale;
    view.min_x = min_x;
    view.max_y = max_y;
    view.width = std::fmax(extent_x * scale + 2 * MARGIN, NARROWEST);
    view.height = extent_y * scale + 2 * MARGIN + TITLE;
    view.left = (view.width - extent_x * scale) / 2;
    view.top = TITLE + MARGIN;
    return view;
}

struct point {
    long double x, y;
};

// y grows upwards, as on a map; the picture's y grows downwards.
point place(const layout& view, int32_t city)
{
    return {view.left + (cities[city].x - view.min_x) * view.scale,
            view.top + (view.max_y - cities[city].y) * view.scale};
}

// The picture's text, built whole before the file is touched.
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

// A step's arrow: a chevron at its middle, pointing the way the tour goes.
void add_arrow(const point& from, const point& to)
{
    long double dx = to.x - from.x, dy = to.y - from.y;
    long double length = std::sqrt(dx * dx + dy * dy);
    if (length < 4 * ARROW)
        return;
    dx /= length;
    dy /= length;
    point middle = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    point tip = {middle.x + dx * ARROW, middle.y + dy * ARROW};
    picture.add(" M%.1Lf %.1Lf L%.1Lf %.1Lf L%.1Lf %.1Lf", tip.x - dx * 2 * ARROW - dy * ARROW,
                tip.y - dy * 2 * ARROW + dx * ARROW, tip.x, tip.y, tip.x - dx * 2 * ARROW + dy * ARROW,
                tip.y - dy * 2 * ARROW - dx * ARROW);
}

void draw(const int32_t* order, const char* length_text)
{
    layout view = fit_cities();
    picture.size = 0;
    picture.overflowed = false;
    picture.add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0Lf\" height=\"%.0Lf\" viewBox=\"0 0 %.0Lf %.0Lf\" "
                "font-family=\"sans-serif\" font-size=\"14\">\n",
                std::ceil(view.width), std::ceil(view.height), std::ceil(view.width), std::ceil(view.height));
    picture.add("<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    // "N 个城市, 最短行程L": N cities, shortest trip L
    picture.add("<text x=\"16\" y=\"28\" font-size=\"18\">%d \xe4\xb8\xaa\xe5\x9f\x8e\xe5\xb8\x82, "
                "\xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b%s</text>\n",
                int(city_count), length_text);

    if (city_count > 1) {
        picture.add("<path fill=\"none\" stroke=\"#2060c0\" stroke-width=\"2\" stroke-linejoin=\"round\" d=\"");
        for (int32_t k = 0; k < city_count; ++k) {
            point p = place(view, order[k]);
            picture.add("%s%.1Lf %.1Lf", k == 0 ? "M" : " L", p.x, p.y);
        }
        picture.add(" Z");
        for (int32_t k = 0; k < city_count; ++k)
            add_arrow(place(view, order[k]), place(view, order[(k + 1) % city_count]));
        picture.add("\"/>\n");
    }

    for (int32_t city = 0; city < city_count; ++city) {
        point p = place(view, city);
        // Cities on one spot get their labels one under the other.
        int earlier = 0;
        for (int32_t other = 0; other < city; ++other) {
            point q = place(view, other);
            if (std::fabs(q.x - p.x) < 0.05L && std::fabs(q.y - p.y) < 0.05L)
                ++earlier;
        }
        picture.add("<g><circle cx=\"%.1Lf\" cy=\"%.1Lf\" r=\"4\" fill=\"#202020\"/>", p.x, p.y);
        if (city == 0) {
            // The start: a ring round the dot, and "起点" (start) beside its number.
            picture.add("<circle cx=\"%.1Lf\" cy=\"%.1Lf\" r=\"9\" fill=\"none\" stroke=\"#c02020\" stroke-width=\"2\"/>",
                        p.x, p.y);
            picture.add("<text x=\"%.1Lf\" y=\"%.1Lf\">00 \xe8\xb5\xb7\xe7\x82\xb9</text></g>\n", p.x + 11,
                        p.y - 9 + earlier * LABEL_LINE);
        } else {
            picture.add("<text x=\"%.1Lf\" y=\"%.1Lf\">%02d</text></g>\n", p.x + 8, p.y - 8 + earlier * LABEL_LINE,
                        int(city));
        }
    }
    picture.add("</svg>\n");
}

}  // namespace

bool save_picture(const int32_t* order, const char* length_text)
{
    draw(order, length_text);
    if (picture.overflowed)
        return false;
    // Written under another name first, so a picture that cannot be written whole leaves
    // the older one as it was.
    const char* part = "tour.svg.part";
    std::FILE* file = std::fopen(part, "wb");
    if (!file)
        return false;
    bool written = std::fwrite(picture.bytes, 1, picture.size, file) == picture.size;
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written)
        std::filesystem::rename(part, "tour.svg", error);
    if (!written || error) {
        std::remove(part);
        return false;
    }
    return true;
}
