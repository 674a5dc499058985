// SPDX-License-Identifier: MIT
// The page's way into the program, built for WebAssembly: the bytes of a citys.txt in; out,
// what the console programs make of them, by their own code: the report shortest_tour
// shows, result.txt, and tour.svg or the message tour_picture gives instead; and the walk
// the page asks for, where it is another than the programs' closed tour from city 0, as
// the library finds it through its own interface, drawn by the same picture.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "driver/length_text.h"
#include "driver/messages.h"
#include "driver/report.h"
#include "driver/run.h"
#include "files/city_file.h"
#include "files/result_file.h"
#include "picture/picture_messages.h"
#include "picture/picture_words.h"
#include "picture/tour_svg.h"
#include "shortest_tour/shortest_tour.h"

#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// The page hands over the city file a window at a time, as the reader asks for it: the
// count of bytes it put at buffer, 0 at the end of the file.
extern "C" __attribute__((import_module("page"), import_name("read_city_file"))) int32_t
read_city_file(unsigned char* buffer, int32_t capacity);

namespace {

// What a run leaves for the page, each part as bytes.
enum part : int32_t {
    REPORT = 0,       // the console's text up to the key prompt, GBK
    RESULT_FILE = 1,  // result.txt, "\n" line ends
    LENGTH = 2,       // the walk's length as the report prints it
    PICTURE = 3,      // the walk's picture as tour_picture draws it (tour.svg itself for the
                      // programs' tour), or, where tour_picture draws nothing, its message (GBK)
    PARTS = 4,
};

struct bytes {
    const char* data = "";
    std::size_t size = 0;
};

bytes parts[PARTS];
bool picture_drawn = false;

// The console's text up to the key prompt: the start message, then the report.
char screen[sizeof TEXT_START + sizeof report_text::text];
result_text result;
char length[LENGTH_TEXT_SIZE];

// The bytes of the city file handed over so far, and how far the reader got in them: where
// it stopped, at the first byte it could not take or after the last record it read.
int64_t handed_over = 0;
int64_t reader_stopped = 0;

bool refill_from_page(byte_reader& in)
{
    static unsigned char window[1 << 16];
    int32_t got = read_city_file(window, int32_t(sizeof window));
    if (got <= 0)
        return false;
    in.next = window;
    in.end = window + got;
    handed_over += got;
    return true;
}

// The walk on the page: the programs' closed tour from city 0, or the one the page asked
// the library for; its ends as the library takes them.
struct shown_walk {
    int32_t start = 0;
    int32_t end = SHORTEST_TOUR_CLOSED;
    bool programs = true;  // the programs' own answer: the report's tour, result.txt's
    int32_t status = SHORTEST_TOUR_OK;
    int32_t order[MAX_CITIES] = {};
    double length = 0;
};

shown_walk shown;

// The walk asked for, on the cities read: a start or an end that is no city of them (the
// cities changed since the page chose) gives way to city 0 and to the last city other than
// the start; with fewer than two cities there is no walk to choose.
shown_walk walk_asked(int32_t start, int32_t end)
{
    shown_walk w;
    if (city_count < 2)
        return w;
    w.start = start >= 0 && start < city_count ? start : 0;
    w.end = end == SHORTEST_TOUR_OPEN ? end : SHORTEST_TOUR_CLOSED;
    if (end >= 0)
        w.end = end < city_count && end != w.start ? end : w.start == city_count - 1 ? city_count - 2 : city_count - 1;
    w.programs = w.start == 0 && w.end == SHORTEST_TOUR_CLOSED;
    return w;
}

// The library's workspace for the page's walks, and the most cities between the ends of a
// walk it has searched. Its table grows to the largest walk asked; a walk with more cities
// between its ends than any before gets a new workspace, the old one given back first, so
// that the larger table takes the room of the smaller (the module's memory never shrinks,
// and a table taken beside the old one would leave the old one's room as a hole).
shortest_tour_solver* solver = nullptr;
int32_t solver_between = -1;

void find_walk(shown_walk& w)
{
    int32_t between = city_count - (w.end >= 0 ? 2 : 1);
    if (between > solver_between) {
        shortest_tour_solver_free(solver);
        solver = shortest_tour_solver_new();
        solver_between = solver ? between : -1;
    }
    if (!solver) {
        w.status = SHORTEST_TOUR_NO_MEMORY;
        return;
    }
    w.status = shortest_tour_solve_points(solver, &cities[0].x, city_count, w.start, w.end, w.order, &w.length);
}

// Each run starts from the tables as a new process has them.
void clear_tables()
{
    std::memset(cities, 0, sizeof cities);
    city_count = 0;
    std::memset(best_tour, 0, sizeof best_tour);
}

}  // namespace

// The run of shortest_tour on the city file the page hands over, then the walk from walk_start
// to walk_end (SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OPEN or a city, as the library takes them)
// and its picture as tour_picture draws it, in Chinese (language 0) or English (1). True
// when the city file was read; otherwise the report is the program's one message and
// nothing else is made.
PAGE_EXPORT(run) int32_t run(int32_t language, int32_t walk_start, int32_t walk_end)
{
    for (bytes& p : parts)
        p = bytes{};
    picture_drawn = false;
    shown = shown_walk{};
    clear_tables();
    byte_reader in;
    in.refill = refill_from_page;
    handed_over = 0;
    city_table read;
    bool was_read = read_cities(in, read);
    reader_stopped = handed_over - (in.end - in.next);
    if (!was_read) {
        parts[REPORT] = {TEXT_READ_FAILED, std::strlen(TEXT_READ_FAILED)};
        return 0;
    }
    take_cities(read);
    std::time_t start = std::time(nullptr);
    build_distances();
    start_search();
    search_tours(1);
    std::time_t end = std::time(nullptr);

    // The start message stands before the report, as on the console.
    report_text report = report_of_search(std::difftime(end, start), best_length, best_tour, city_count);
    std::size_t start_size = std::strlen(TEXT_START);
    std::memcpy(screen, TEXT_START, start_size);
    std::memcpy(screen + start_size, report.text, report.size);
    parts[REPORT] = {screen, start_size + report.size};
    result = result_text_of(best_tour, city_count);
    parts[RESULT_FILE] = {result.text, result.size};

    // The walk shown: the program's answer, or the library's walk where the page asks for
    // another; a walk the library cannot give (no memory for its table) shows no length.
    shown = walk_asked(walk_start, walk_end);
    if (shown.programs) {
        std::memcpy(shown.order, best_tour, sizeof shown.order);
        shown.length = best_length;
    } else {
        find_walk(shown);
        if (shown.status != SHORTEST_TOUR_OK && shown.status != SHORTEST_TOUR_NO_FINITE_WALK)
            return 1;
    }
    length_text(shown.length, length);
    parts[LENGTH] = {length, std::strlen(length)};

    // What tour_picture makes of the walk: its message where a coordinate is infinite, else
    // the picture, open where the walk is.
    if (int32_t city = first_city_not_finite(cities, city_count); city >= 0) {
        static char message[256];
        int size = std::snprintf(message, sizeof message, TEXT_PICTURE_NOT_FINITE, int(city));
        parts[PICTURE] = {message, std::size_t(size)};
        return 1;
    }
    std::size_t size = 0;
    const char* picture =
        tour_svg_text({cities, city_count, shown.order, shown.end == SHORTEST_TOUR_CLOSED}, length,
                      language == 1 ? PICTURE_WORDS_ENGLISH : PICTURE_WORDS_CHINESE, &size);
    if (!picture) {
        parts[PICTURE] = {TEXT_PICTURE_NOT_WRITTEN, std::strlen(TEXT_PICTURE_NOT_WRITTEN)};
        return 1;
    }
    parts[PICTURE] = {picture, size};
    picture_drawn = true;
    return 1;
}

PAGE_EXPORT(part_data) const char* part_data(int32_t which)
{
    return which >= 0 && which < PARTS ? parts[which].data : "";
}

PAGE_EXPORT(part_size) int32_t part_size(int32_t which)
{
    return which >= 0 && which < PARTS ? int32_t(parts[which].size) : 0;
}

// Whether the picture part is tour.svg, not tour_picture's message.
PAGE_EXPORT(picture_is_drawn) int32_t picture_is_drawn()
{
    return picture_drawn;
}

// The walk shown: its order of all the cities read, from its start; its length, exactly;
// its ends as run took them, after a start or end that was no city gave way; whether it
// is the programs' own answer; and the library's status for it.
PAGE_EXPORT(walk_order) const int32_t* walk_order()
{
    return shown.order;
}

PAGE_EXPORT(walk_length) double walk_length()
{
    return shown.length;
}

PAGE_EXPORT(walk_start) int32_t shown_start()
{
    return shown.start;
}

PAGE_EXPORT(walk_end) int32_t shown_end()
{
    return shown.end;
}

PAGE_EXPORT(walk_is_programs) int32_t walk_is_programs()
{
    return shown.programs;
}

PAGE_EXPORT(walk_status) int32_t walk_status()
{
    return shown.status;
}

// The cities as the reader read them: x and y of each, in file order.
PAGE_EXPORT(city_table) const double* city_table()
{
    static_assert(sizeof(city_point) == 2 * sizeof(double), "x and y side by side");
    return &cities[0].x;
}

PAGE_EXPORT(cities_read) int32_t cities_read()
{
    return city_count;
}

// Where in the city file the reader stopped, in bytes from its start: at the byte it could
// not take, for a file it refused; after the last record it read, for one it read.
PAGE_EXPORT(reader_stopped_at) double reader_stopped_at()
{
    return double(reader_stopped);
}
