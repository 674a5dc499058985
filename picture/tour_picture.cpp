// SPDX-License-Identifier: MIT
// tour_picture: draws what a run of shortest_tour left behind, the cities of "citys.txt"
// and the tour of "result.txt", as "tour.svg".
#include "console/console.h"
#include "console/console_text.h"
#include "driver/length_text.h"
#include "driver/run.h"
#include "files/result_file.h"
#include "picture/picture_file.h"
#include "picture/picture_messages.h"
#include "picture/picture_words.h"
#include "picture/tour_svg.h"

namespace {

// Whether the order is the one the search keeps: the program's answer for these cities.
bool is_best_tour(const int32_t* order)
{
    for (int32_t k = 0; k < city_count; ++k) {
        if (order[k] != best_tour[k])
            return false;
    }
    return true;
}

void report_result_fault(const result_reading& result)
{
    switch (result.fault) {
    case result_fault::missing:
        console_write(TEXT_PICTURE_NO_RESULT);
        break;
    case result_fault::not_a_city:
        console_format(TEXT_PICTURE_NOT_A_CITY, int(result.line));
        break;
    case result_fault::twice:
        console_format(TEXT_PICTURE_TWICE, int(result.line), int(result.city));
        break;
    case result_fault::unknown_city:
        console_format(TEXT_PICTURE_UNKNOWN_CITY, int(result.line), int(result.city));
        break;
    case result_fault::not_from_start:
        console_write(TEXT_PICTURE_NOT_FROM_START);
        break;
    case result_fault::wrong_count:
        console_format(TEXT_PICTURE_WRONG_COUNT, int(result.count), int(city_count));
        break;
    case result_fault::none:
        break;
    }
}

// A message that ends the run: kept on a console that closes with the program.
int failed()
{
    keep_message_readable(message_end::line_end);
    return 1;
}

}  // namespace

int main()
{
    fill_closed_standard_streams();
    if (!load_cities()) {
        console_write(TEXT_PICTURE_NO_CITIES);
        return failed();
    }
    if (int32_t city = first_city_not_finite(cities, city_count); city >= 0) {
        console_format(TEXT_PICTURE_NOT_FINITE, int(city));
        return failed();
    }
    int32_t order[MAX_CITIES];
    result_reading result = read_result_file(city_count, order);
    if (result.fault != result_fault::none) {
        report_result_fault(result);
        return failed();
    }
    // The search again, as the program runs it: a result.txt left from an older citys.txt
    // is not this file's shortest tour.
    build_distances();
    start_search();
    search_tours(1);
    if (!is_best_tour(order)) {
        console_write(TEXT_PICTURE_NOT_THE_ANSWER);
        return failed();
    }
    // The length as the report printed it: the same value, the same conversion.
    char length[LENGTH_TEXT_SIZE];
    length_text(best_length, length);
    if (!save_picture({cities, city_count, order}, length, PICTURE_WORDS_CHINESE)) {
        console_write(TEXT_PICTURE_NOT_WRITTEN);
        return failed();
    }
    console_format(TEXT_PICTURE_WRITTEN, int(city_count), length);
    return 0;
}
