// SPDX-License-Identifier: MIT
// The plain search: every order of the free cities by flags, each tour summed afresh.
#include "reference_search.h"

#include "driver/run.h"

namespace {

bool tried_one;

void search_from(int32_t depth)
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
            // The first tour is taken whatever its length; a later one when it is not at
            // least as long.
            if (!tried_one || !(length >= best_length)) {
                tried_one = true;
                best_length = length;
                for (int32_t k = 0; k < MAX_CITIES; ++k)
                    best_tour[k] = tour[k];
            }
        } else {
            search_from(depth + 1);
        }
        unvisited[i] = 1;
    }
}

}  // namespace

void reference_search_tours(int32_t depth)
{
    tried_one = false;
    search_from(depth);
}
