// The picture of a tour, "tour.svg".
#pragma once

#include <cstdint>

// Writes "tour.svg": the cities as dots labelled with their numbers, city 0 marked as the
// start, and the tour as one closed path in the visiting order with an arrow on each
// step, under a title with the number of cities and the length text. The view fits the
// cities with a margin, keeps their proportions and has y growing upwards; every label
// stands inside the picture, clear of the others, of the dots and of the arrows. Where
// steps run along the same ground, their arrows stand beside the line and are numbered
// in the visiting order. False when the file cannot be written; an older one then stays
// as it was.
bool save_picture(const int32_t* order, const char* length_text);
