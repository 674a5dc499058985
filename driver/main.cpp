// SPDX-License-Identifier: MIT
// shortest_tour: the shortest closed tour through the cities of "citys.txt" that starts and
// ends at the first city, as trying every such tour finds it.
#include <ctime>

#include "console/console.h"
#include "console/console_text.h"
#include "driver/messages.h"
#include "driver/report.h"
#include "driver/run.h"

int main()
{
    fill_closed_standard_streams();
    if (!load_cities()) {
        console_write(TEXT_READ_FAILED);
        keep_message_readable(message_end::within_line);
        return 1;
    }
    std::time_t start = std::time(nullptr);
    console_write(TEXT_START);
    build_distances();
    start_search();
    search_tours(1);
    std::time_t end = std::time(nullptr);
    console_write(report_of_search(std::difftime(end, start), best_length, best_tour, city_count).text);
    bool saved = save_result();
    if (!saved)
        console_write_error(TEXT_RESULT_NOT_WRITTEN);
    wait_for_key(TEXT_PRESS_ANY_KEY);
    return saved ? 0 : 2;
}
