// SPDX-License-Identifier: MIT
// The words of the picture in each language it is drawn in: Chinese, as tour_picture
// draws it, and English, for the page in English.
#pragma once

#include "picture/tour_svg.h"

// "N 个城市, 最短行程" (N cities, shortest trip, then the length) and "00 起点" (the start)
constexpr picture_words PICTURE_WORDS_CHINESE = {
    " \xe4\xb8\xaa\xe5\x9f\x8e\xe5\xb8\x82, \xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b",
    " \xe4\xb8\xaa\xe5\x9f\x8e\xe5\xb8\x82, \xe6\x9c\x80\xe7\x9f\xad\xe8\xa1\x8c\xe7\xa8\x8b",
    "\xe8\xb5\xb7\xe7\x82\xb9",
};

constexpr picture_words PICTURE_WORDS_ENGLISH = {" cities, shortest trip length ", " city, shortest trip length ", "start"};
