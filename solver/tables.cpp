// SPDX-License-Identifier: MIT
// Storage for the tables every part of the run shares.
#include "tables.h"

city_point cities[MAX_CITIES];
int32_t city_count;
double distance[MAX_CITIES][MAX_CITIES];
int32_t tour[MAX_CITIES];
unsigned char unvisited[MAX_CITIES];
int32_t best_tour[MAX_CITIES];
double best_length = 1e200;
