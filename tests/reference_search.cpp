// The plain search: every order of the free cities by flags, each tour summed afresh.
#include "reference_search.h"

#include "../solver/tables.h"

// Tries each unvisited city at position depth and recurses until the last position, where it sums
// the closed tour and stores the shortest in best_tour. The caller sets tour[0], city_count and
// best_length first.
void reference_search_tours(int32_t depth)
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
            // On a tie the tour found first stays.
            if (!(length >= best_length)) {
                best_length = length;
                for (int32_t k = 0; k < MAX_CITIES; ++k)
                    best_tour[k] = tour[k];
            }
        } else {
            reference_search_tours(depth + 1);
        }
        // Freed again so that later branches can use it.
        unvisited[i] = 1;
    }
}
