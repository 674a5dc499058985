// SPDX-License-Identifier: MIT
// The tables of one run of the programs, and the steps of the run over them: read the city
// file, build the distance table, start and run the search, save the result. The tables
// live for the whole run, with fixed sizes; each step hands them, as values, to the rooms
// that do the work (files/, solver/). A process runs its search once.
#pragma once

#include <cstdint>

#include "solver/cities.h"
#include "solver/search_table.h"

// The cities in file order and how many were read: zero until the city file is read.
extern city_point cities[MAX_CITIES];
extern int32_t city_count;

// distance[i][j] for i != j below city_count; the diagonal is never written.
extern double distance[MAX_CITIES][MAX_CITIES];

// The search state: the tour being built and the cities that may still be placed (1 = free).
extern int32_t tour[MAX_CITIES];
extern unsigned char unvisited[MAX_CITIES];

// The shortest tour found; 1e200 stands for "none tried", as with one city.
extern int32_t best_tour[MAX_CITIES];
extern double best_length;

// Reads "citys.txt" into cities and city_count. False when it cannot be opened or read, or
// holds a record that is not "x, y"; then nothing changed.
bool load_cities();

// Puts the cities of a table read otherwise (the page's) in place, as load_cities does.
void take_cities(const city_table& read);

// Fills distance from cities.
void build_distances();

// The search start: every city free, no tour accepted yet, city 0 placed first.
void start_search();

// Finds the shortest tour through the free cities behind tour[0..depth-1], each tour summed
// from 0.0 step by step with the closing step back to city 0 last, and keeps it in
// best_length and best_tour: of equally long tours the first in lexicographic order, and
// where lengths are not numbers, the tour that trying every tour in that order keeps. With
// no free city it changes nothing. Afterwards tour holds the tour found.
void search_tours(int32_t depth);

// search_tours with the passes given, in the table given: the result is the same, bit for
// bit, whatever the passes and the table.
void search_tours_in(int32_t depth, table_passes passes, search_table& table);

// Writes the first city_count entries of best_tour to "result.txt". False when the file
// cannot be opened or a write to it fails.
bool save_result();
