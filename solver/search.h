// SPDX-License-Identifier: MIT
// The search: the shortest of every tour that starts and ends at city 0, exactly as trying
// every tour in lexicographic order finds it, ties and the last bit of the length included.
#pragma once

#include <cstdint>

// The search start: every city free, no tour accepted yet, city 0 placed first.
void start_search();

// Finds the shortest tour through the free cities behind tour[0..depth-1], each tour summed
// from 0.0 step by step with the closing step back to city 0 last, and keeps it in
// best_length and best_tour: of equally long tours the first in lexicographic order, and
// where lengths are not numbers, the tour that trying every tour in that order keeps. With
// no free city it changes nothing. Afterwards tour holds the tour found; nothing reads the
// last tour that trying every tour would leave there, so the search does not make it up.
void search_tours(int32_t depth);
