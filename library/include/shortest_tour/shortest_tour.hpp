// SPDX-License-Identifier: MIT
// shortest_tour for C++17: a solver that frees itself, and a result that carries the
// order, the length and the status. Header only, over the C interface of shortest_tour.h.
#ifndef SHORTEST_TOUR_HPP
#define SHORTEST_TOUR_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "shortest_tour/shortest_tour.h"

namespace shortest_tour {

constexpr int max_cities = SHORTEST_TOUR_MAX_CITIES;
// The end of a walk: a city number, or one of these.
constexpr int closed = SHORTEST_TOUR_CLOSED;
constexpr int open = SHORTEST_TOUR_OPEN;

enum class status : int {
    ok = SHORTEST_TOUR_OK,
    null_argument = SHORTEST_TOUR_NULL_ARGUMENT,
    bad_count = SHORTEST_TOUR_BAD_COUNT,
    bad_ends = SHORTEST_TOUR_BAD_ENDS,
    bad_stride = SHORTEST_TOUR_BAD_STRIDE,
    bad_entry = SHORTEST_TOUR_BAD_ENTRY,
    no_memory = SHORTEST_TOUR_NO_MEMORY,
    no_finite_walk = SHORTEST_TOUR_NO_FINITE_WALK,
};

inline const char* status_text(status s)
{
    return shortest_tour_status_text(static_cast<shortest_tour_status>(s));
}

inline const char* version()
{
    return shortest_tour_version();
}

// The walk found: its cities in visiting order, the start first, and its length; empty,
// with the length 0, where the status is an error other than no_finite_walk.
struct result {
    std::vector<int32_t> order;
    double length = 0;
    shortest_tour::status status = shortest_tour::status::ok;

    // Whether there is a walk: ok, or no_finite_walk.
    bool has_walk() const
    {
        return status == shortest_tour::status::ok || status == shortest_tour::status::no_finite_walk;
    }
    explicit operator bool() const { return status == shortest_tour::status::ok; }
    const char* text() const { return status_text(status); }
};

// A workspace of its own, freed with the solver: one search at a time in each; solvers
// in different threads search at once. A solver moved from, or one whose workspace could
// not be had, answers no_memory.
class solver {
public:
    solver() : handle_(shortest_tour_solver_new()) {}
    ~solver() { shortest_tour_solver_free(handle_); }
    solver(solver&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    solver& operator=(solver&& other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }
    solver(const solver&) = delete;
    solver& operator=(const solver&) = delete;

    // The step from i to j is matrix[i * row_stride + j].
    result solve_matrix(const double* matrix, int n, std::size_t row_stride, int start = 0, int end = closed)
    {
        return run(n, [&](int32_t* order, double* length) {
            return shortest_tour_solve_matrix(handle_, matrix, n, row_stride, start, end, order, length);
        });
    }

    // A square matrix of n * n steps, row by row.
    result solve_matrix(const std::vector<double>& matrix, int n, int start = 0, int end = closed)
    {
        if (n < 0 || matrix.size() != std::size_t(n) * std::size_t(n))
            return {{}, 0, status::bad_count};
        return solve_matrix(matrix.data(), n, std::size_t(n), start, end);
    }

    // xy holds x0, y0, x1, y1, ...
    result solve_points(const double* xy, int n, int start = 0, int end = closed)
    {
        return run(n, [&](int32_t* order, double* length) {
            return shortest_tour_solve_points(handle_, xy, n, start, end, order, length);
        });
    }

    result solve_points(const std::vector<std::array<double, 2>>& points, int start = 0, int end = closed)
    {
        return solve_points(points.empty() ? nullptr : points.data()->data(), int(points.size()), start, end);
    }

private:
    template <class call>
    result run(int n, call&& solve)
    {
        // A solver whose workspace could not be had: the calls say so, rather than fall
        // back to the thread's workspace, which a null handle means to the C interface.
        if (!handle_)
            return {{}, 0, status::no_memory};
        int32_t order[max_cities];
        double length = 0;
        auto got = static_cast<status>(solve(order, &length));
        result r;
        r.status = got;
        if (got == status::ok || got == status::no_finite_walk) {
            r.order.assign(order, order + n);
            r.length = length;
        }
        return r;
    }

    shortest_tour_solver* handle_;
};

}  // namespace shortest_tour

#endif
