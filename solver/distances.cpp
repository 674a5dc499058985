// SPDX-License-Identifier: MIT
// The distance table, computed once before the search.
#include "solver/distances.h"

#include <cmath>

#include "solver/tables.h"

namespace {

// One distance as a system with a wider exponent range computes it: both differences scaled
// by one power of two so that the larger lies in [1, 2), each product, their sum and the
// root rounded to double, and the scale taken back. A power of two changes no rounding, so
// wherever no square overflows or underflows this is bit for bit sqrt(dx * dx + dy * dy);
// where one would, it still gives the distance instead of infinity or nought.
double city_distance(double dx, double dy)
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

void build_distances()
{
    for (int32_t i = 1; i < city_count; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            double d = city_distance(cities[i].x - cities[j].x, cities[i].y - cities[j].y);
            distance[i][j] = d;
            distance[j][i] = d;
        }
    }
}

double tour_length(const int32_t* order)
{
    double length = 0.0;
    for (int32_t k = 1; k < city_count; ++k)
        length += distance[order[k - 1]][order[k]];
    return length + distance[order[city_count - 1]][order[0]];
}
