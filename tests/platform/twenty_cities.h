// SPDX-License-Identifier: MIT
// Twenty cities, the largest search there is, for the runs of the whole program on a
// terminal: one file whose report is known, and the costliest kind found.
#pragma once

#include <cstdio>
#include <string>

// Twenty cities in convex position, walked round in their order on the hull.
const std::string TWENTY_CITIES =
    "251.339, 274.064\n294.291, 757.675\n802.678, 337.087\n341.736, 773.881\n336.099, 772.135\n"
    "849.69, 407.365\n126.416, 658.317\n89.056, 593.779\n798.109, 330.777\n338.41, 223.743\n"
    "848.397, 681.251\n895.068, 488.388\n176.464, 367.273\n477.743, 799.428\n693.078, 762.325\n"
    "545.361, 201.613\n798.484, 331.29\n799.274, 332.374\n595.443, 789.933\n759.151, 284.078\n";
const std::string TWENTY_LENGTH = "2197.559753";
const std::string TWENTY_ORDER = "00\n09\n15\n19\n08\n16\n17\n02\n05\n11\n10\n14\n18\n13\n03\n04\n01\n06\n07\n12\n";
const std::string TWENTY_RESULT = "0\n9\n15\n19\n8\n16\n17\n2\n5\n11\n10\n14\n18\n13\n3\n4\n1\n6\n7\n12\n";

// The costliest kind of twenty cities found (bench/README.md): a cluster within a few units
// in the last place of (1, 1), and one city far away, where every state lies on a shortest
// tour.
inline std::string costliest_cities()
{
    std::string text;
    for (int k = 0; k < 20; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%.17g, %.17g\n", k == 3 ? 1000 : 1 + (k * 5 % 8) * 0x1p-52,
                      k == 3 ? 1000 : 1 + (k * 3 % 8) * 0x1p-52);
        text += line;
    }
    return text;
}
