// SPDX-License-Identifier: MIT
// The tables of a run and its steps over them.
#include "driver/run.h"

#include <algorithm>

#include "files/city_file.h"
#include "files/result_file.h"
#include "solver/distances.h"
#include "solver/walk_search.h"

city_point cities[MAX_CITIES];
int32_t city_count;
double distance[MAX_CITIES][MAX_CITIES];
int32_t tour[MAX_CITIES];
unsigned char unvisited[MAX_CITIES];
int32_t best_tour[MAX_CITIES];
double best_length = 1e200;

namespace {

// The search's own table, of fixed size like the others, for a tour of MAX_CITIES cities:
// every city but city 0 free. Its pages are the system's until a search first touches them.
constexpr int RUN_FREE = MAX_CITIES - 1;
alignas(64) unsigned char table_storage[table_bytes(RUN_FREE)];
search_table run_table = table_on(table_storage, RUN_FREE);

}  // namespace

bool load_cities()
{
    city_table read;
    if (!read_city_file(read))
        return false;
    take_cities(read);
    return true;
}

void take_cities(const city_table& read)
{
    std::copy(read.city, read.city + MAX_CITIES, cities);
    city_count = read.count;
}

void build_distances()
{
    fill_distances(cities, city_count, &distance[0][0], MAX_CITIES);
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
    search_tours_in(depth, best_passes(), run_table);
}

void search_tours_in(int32_t depth, table_passes passes, search_table& table)
{
    uint32_t free = 0;
    for (int32_t c = 1; c < city_count; ++c)
        if (unvisited[c])
            free |= 1u << c;
    if (free == 0)
        return;
    // The prefix summed as a complete tour would sum it: from 0.0, left to right.
    double prefix_sum = 0.0;
    for (int32_t k = 1; k < depth; ++k)
        prefix_sum += distance[tour[k - 1]][tour[k]];
    walk closed_tour{&distance[0][0], MAX_CITIES, tour[depth - 1], 0, free, prefix_sum};
    best_length = search_walk_with(closed_tour, table, passes, tour + depth);
    std::copy(tour, tour + MAX_CITIES, best_tour);
}

bool save_result()
{
    return write_result_file(best_tour, city_count);
}
