// The distance table and the exhaustive search over every tour that starts at city 0.
#pragma once

#include <cstdint>

// Fills distance from cities; each product, their sum and the root rounded on its own, with
// an exponent range wide enough that no square overflows or underflows.
void build_distances();

// The length of a visiting order of all cities, summed as the search sums a tour: from 0.0,
// step by step, the closing step back to city 0 last.
double tour_length(const int32_t* order);

// The search start: every city free, no tour accepted yet, city 0 placed first.
void start_search();

// Tries every order of the free cities behind tour[0..depth-1] and keeps the shortest tour
// in best_length and best_tour; the first of equally long tours stays. The first tour tried
// is always taken, so the result is a tour however long every tour is.
void search_tours(int32_t depth);

// Told now and then during a search of nine or more free cities, at the upper levels of
// the tree only, how many tours have been tried so far and how many there are in all.
// Unset, the search tells no one; it never prints itself.
using progress_hook = void (*)(uint64_t tours_done, uint64_t tours_total);
extern progress_hook search_progress;
