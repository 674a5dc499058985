// SPDX-License-Identifier: MIT
// The plane of the picture: points, boxes and segments in pixels, y growing downwards, and
// the two measures the layout takes of them.
#pragma once

#include <cmath>

// A point in pixels, y growing downwards.
struct spot {
    double x, y;
};

struct box {
    double left, top, right, bottom;
};

struct segment {
    spot a, b;
};

inline spot middle(const box& b)
{
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// The length of a step of dx and dy.
inline double length_of(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}
