// SPDX-License-Identifier: MIT
// Writing the picture of a tour to "tour.svg", whole or not at all.
#pragma once

#include <cstdint>

#include "picture/tour_svg.h"

// Writes "tour.svg": the text tour_svg_text gives for the tour, the length text and the
// words. False when the file cannot be written; an older one then stays as it was.
bool save_picture(const drawn_tour& tour, const char* length_text, const picture_words& words);
