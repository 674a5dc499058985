// The distance table and the exhaustive search.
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

void search_tours(int32_t depth)
{
    for (int32_t i = 1; i < city_count; ++i) {
        if (!unvisited[i])
            continue;
        unvisited[i] = 0;
        tour[depth] = i;
        if (depth == city_count - 1) {
            double length = 0.0;
            for (int32_t k = 1; k < city_count; ++k)
                length += distance[tour[k - 1]][tour[k]];
            length += distance[tour[city_count - 1]][tour[0]];
            // Written as "not at least as long" so that a length that is not a number counts.
            if (!(length >= best_length)) {
                best_length = length;
                for (int32_t k = 0; k < MAX_CITIES; ++k)
                    best_tour[k] = tour[k];
            }
        } else {
            search_tours(depth + 1);
        }
        unvisited[i] = 1;
    }
}
