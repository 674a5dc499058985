// shortest_tour: the shortest closed tour through the cities of "citys.txt", by trying
// every tour that starts and ends at the first city.
#include <ctime>

#include "../files/city_file.h"
#include "solver/distances.h"
#include "solver/search.h"
#include "console.h"
#include "messages.h"
#include "progress.h"
#include "report.h"

int main()
{
    if (!load_cities()) {
        console_write(TEXT_READ_FAILED);
        return 1;
    }
    std::time_t start = std::time(nullptr);
    console_write(TEXT_START);
    build_distances();
    start_search();
    start_progress();
    search_tours(1);
    std::time_t end = std::time(nullptr);
    end_progress();
    report_elapsed(std::difftime(end, start));
    report_best_tour();
    save_result();
    console_write(TEXT_PRESS_ANY_KEY);
    wait_for_key();
    return 0;
}
