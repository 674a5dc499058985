// SPDX-License-Identifier: MIT
// Every walk, one after another.
#include "reference_walk.h"

#include <algorithm>
#include <cstddef>

reference_answer reference_walk(const std::vector<double>& matrix, int n, int start, int end)
{
    auto step = [&](int from, int to) { return matrix[std::size_t(from) * std::size_t(n) + std::size_t(to)]; };
    std::vector<int32_t> between;
    // Filled in ascending order because next_permutation stops after the last order, so only a
    // sorted start reaches them all. A negative end excludes no city.
    for (int c = 0; c < n; ++c)
        if (c != start && c != end)
            between.push_back(c);
    reference_answer best{{}, 0};
    bool tried_one = false;
    do {
        double length = 0.0;
        int at = start;
        for (int32_t c : between) {
            length += step(at, c);
            at = c;
        }
        // A closed tour of one city adds no step, so the diagonal is never read.
        if (end >= 0)
            length += step(at, end);
        else if (end == -1 && n > 1)
            length += step(at, start);
        // Ties keep the earlier walk. A NaN length replaces the best, and the next walk then
        // replaces it whatever its length: 5, NaN, 9 ends with 9.
        if (!tried_one || !(length >= best.length)) {
            tried_one = true;
            best.length = length;
            best.order.assign(1, start);
            best.order.insert(best.order.end(), between.begin(), between.end());
            if (end >= 0)
                best.order.push_back(end);
        }
    } while (std::next_permutation(between.begin(), between.end()));
    return best;
}
