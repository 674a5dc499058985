// SPDX-License-Identifier: MIT
// The distances between cities, computed once before a search.
#include "solver/distances.h"

#include <cmath>

namespace {

// One distance as a system with a wider exponent range computes it: both differences scaled
// by one power of two so that the larger lies in [1, 2), each product, their sum and the
// root rounded to double, and the scale taken back. A power of two changes no rounding, so
// wherever no square overflows or underflows this is bit for bit sqrt(dx * dx + dy * dy);
// where one would, it still gives the distance instead of infinity or nought.
double scaled_distance(double dx, double dy)
{
    double larger = std::fmax(std::fabs(dx), std::fabs(dy));
    if (!(larger > 0) || std::isinf(larger))
        return std::sqrt(dx * dx + dy * dy);
    int scale = std::ilogb(larger);
    double x = std::scalbn(dx, -scale);
    double y = std::scalbn(dy, -scale);
    // The build turns off contraction, so these round exactly as written.
    return std::scalbn(std::sqrt(x * x + y * y), scale);
}

}  // namespace

double city_distance(city_point a, city_point b)
{
    return scaled_distance(a.x - b.x, a.y - b.y);
}

void fill_distances(const city_point* points, int32_t count, double* steps, std::size_t row_stride)
{
    // Both directions from one computation, city i less city j: the squares of the
    // differences, and so the distance, do not depend on the direction.
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            double d = city_distance(points[i], points[j]);
            steps[std::size_t(i) * row_stride + std::size_t(j)] = d;
            steps[std::size_t(j) * row_stride + std::size_t(i)] = d;
        }
    }
}
