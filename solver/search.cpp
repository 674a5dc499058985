// The distance table and the search start; the search itself is the engine's.
#include "search.h"

#include <cmath>

#include "tables.h"

void build_distances()
{
    for (int32_t i = 1; i < city_count; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            double dx = cities[i].x - cities[j].x;
            double dy = cities[i].y - cities[j].y;
            // The build turns off contraction, so these round exactly as written.
            double d = std::sqrt(dx * dx + dy * dy);
            distance[i][j] = d;
            distance[j][i] = d;
        }
    }
}

void start_search()
{
    for (int32_t i = 0; i < MAX_CITIES; ++i)
        unvisited[i] = 1;
    best_length = 1e200;
    tour[0] = 0;
    unvisited[0] = 0;
}
