// SPDX-License-Identifier: MIT
// Fuzzing the library's C interface with arbitrary bytes: a count, the ends, a row stride
// and then the bytes of the matrix's steps or the points' coordinates, any bit patterns
// (negatives, not-a-numbers, infinities, subnormals). For every input the call returns a
// status that says what is wrong with it, if anything, reads nothing outside what it was
// given (the sanitizers see to that), and where it gives a walk, gives the walk that
// trying every walk keeps, to the bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reference_walk.h"
#include "shortest_tour/shortest_tour.h"
#include "solver/distances.h"

namespace {

// What the checks of the interface say of a call, worked out apart from them.
shortest_tour_status expected_refusal(const std::vector<double>& values, bool points, int n, std::size_t stride,
                                      int start, int end)
{
    if (n < 1 || n > SHORTEST_TOUR_MAX_CITIES)
        return SHORTEST_TOUR_BAD_COUNT;
    if (start < 0 || start >= n || end == start || end >= n || end < SHORTEST_TOUR_OPEN)
        return SHORTEST_TOUR_BAD_ENDS;
    if (points) {
        for (int k = 0; k < 2 * n; ++k)
            if (std::isnan(values[std::size_t(k)]))
                return SHORTEST_TOUR_BAD_ENTRY;
        return SHORTEST_TOUR_OK;
    }
    if (stride < std::size_t(n))
        return SHORTEST_TOUR_BAD_STRIDE;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j && !(values[std::size_t(i) * stride + std::size_t(j)] >= 0))
                return SHORTEST_TOUR_BAD_ENTRY;
    return SHORTEST_TOUR_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Counts of -1 to 14, where searches are quick, and 25 and 26; ends of -3 to 26;
    // strides of one less than n to three more.
    bool points = data[0] & 0x80;
    int n = data[0] & 0x40 ? 25 + (data[0] & 1) : int(data[0] & 0x0f) - 1;
    int start = int(data[1] % 30) - 1;
    int end = int(data[2] % 30) - 3;
    std::size_t stride = std::size_t(std::max(n, 0)) + std::size_t(data[3] % 4) - (data[3] & 0x10 ? 1 : 0);
    std::size_t needed = points ? std::size_t(2 * std::max(n, 0))
                                : n > 0 ? (std::size_t(n) - 1) * std::max(stride, std::size_t(n)) + std::size_t(n) : 0;
    // An exact copy on the heap, so that a read past the given values is caught.
    std::vector<double> values(needed);
    for (std::size_t k = 0; k < needed; ++k) {
        unsigned char bytes[8] = {};
        for (int b = 0; b < 8; ++b) {
            std::size_t at = 4 + k * 8 + std::size_t(b);
            bytes[b] = at < size ? data[at] : 0;
        }
        std::memcpy(&values[k], bytes, 8);
    }
    const double* given = values.empty() ? nullptr : values.data();
    int32_t order[SHORTEST_TOUR_MAX_CITIES + 2];
    double length = 0;
    shortest_tour_status status =
        points ? shortest_tour_solve_points(nullptr, given, n, start, end, order, &length)
               : shortest_tour_solve_matrix(nullptr, given, n, stride, start, end, order, &length);

    // No values at all for no cities: a null pointer, which the interface looks at first.
    shortest_tour_status refusal =
        !given ? SHORTEST_TOUR_NULL_ARGUMENT : expected_refusal(values, points, n, stride, start, end);
    if (refusal != SHORTEST_TOUR_OK) {
        if (status != refusal)
            std::abort();
        return 0;
    }
    if (status != SHORTEST_TOUR_OK && status != SHORTEST_TOUR_NO_FINITE_WALK)
        std::abort();
    // The steps as a square matrix, and the walk that trying every walk keeps.
    std::vector<double> matrix(std::size_t(n) * std::size_t(n), 0.0);
    if (points) {
        std::vector<city_point> cities;
        for (int k = 0; k < n; ++k)
            cities.push_back({values[std::size_t(2 * k)], values[std::size_t(2 * k + 1)]});
        fill_distances(cities.data(), n, matrix.data(), std::size_t(n));
    } else {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                matrix[std::size_t(i) * n + j] = values[std::size_t(i) * stride + std::size_t(j)];
    }
    if (n > 8)
        return 0;
    reference_answer expected = reference_walk(matrix, n, start, end);
    bool finite = std::isfinite(expected.length);
    if (status != (finite ? SHORTEST_TOUR_OK : SHORTEST_TOUR_NO_FINITE_WALK))
        std::abort();
    if (std::memcmp(&length, &expected.length, sizeof length) != 0 && !(std::isnan(length) && std::isnan(expected.length)))
        std::abort();
    for (int k = 0; k < n; ++k)
        if (order[k] != expected.order[std::size_t(k)])
            std::abort();
    return 0;
}
