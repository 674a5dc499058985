// SPDX-License-Identifier: MIT
// The library's one binary interface: each call checked whole, then the search, over the
// caller's matrix or the distances of its points, in a workspace of the caller's or of
// the calling thread.
#include "shortest_tour/shortest_tour.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "solver/distances.h"
#include "solver/walk_search.h"

static_assert(SHORTEST_TOUR_MAX_CITIES == MAX_WALK_CITIES, "the library's capacity is the search's");
static_assert(SHORTEST_TOUR_CLOSED < 0 && SHORTEST_TOUR_OPEN < 0, "no end constant is a city");

struct shortest_tour_solver {
    search_table table;
};

namespace {

// Each thread's own workspace, for calls without one, given back when the thread ends.
struct thread_workspace {
    shortest_tour_solver solver;
    ~thread_workspace() { release_table(solver.table); }
};

shortest_tour_solver& workspace_of(shortest_tour_solver* solver)
{
    thread_local thread_workspace own;
    return solver ? *solver : own.solver;
}

shortest_tour_status check_walk(int n, int start, int end)
{
    if (n < 1 || n > SHORTEST_TOUR_MAX_CITIES)
        return SHORTEST_TOUR_BAD_COUNT;
    if (start < 0 || start >= n)
        return SHORTEST_TOUR_BAD_ENDS;
    if (end != SHORTEST_TOUR_CLOSED && end != SHORTEST_TOUR_OPEN && (end < 0 || end >= n || end == start))
        return SHORTEST_TOUR_BAD_ENDS;
    return SHORTEST_TOUR_OK;
}

// The walk from start to end through every other city of n, over the matrix; order and
// length written, the status its length's.
shortest_tour_status solve(shortest_tour_solver* solver, const double* matrix, std::size_t row_stride, int n,
                           int start, int end, int32_t* order, double* length)
{
    uint32_t free = ((uint32_t(1) << n) - 1) & ~(uint32_t(1) << start);
    if (end >= 0)
        free &= ~(uint32_t(1) << end);
    int free_count = __builtin_popcount(free);
    search_table& table = workspace_of(solver).table;
    if (!fit_table(table, free_count))
        return SHORTEST_TOUR_NO_MEMORY;
    walk w{matrix, row_stride, start, end == SHORTEST_TOUR_CLOSED ? start : end >= 0 ? end : OPEN_END, free, 0.0};
    order[0] = start;
    double found = search_walk(w, table, order + 1);
    if (end >= 0)
        order[n - 1] = end;
    *length = found;
    return std::isfinite(found) ? SHORTEST_TOUR_OK : SHORTEST_TOUR_NO_FINITE_WALK;
}

}  // namespace

shortest_tour_solver* shortest_tour_solver_new(void)
{
    return new (std::nothrow) shortest_tour_solver;
}

void shortest_tour_solver_free(shortest_tour_solver* solver)
{
    if (!solver)
        return;
    release_table(solver->table);
    delete solver;
}

shortest_tour_status shortest_tour_solve_matrix(shortest_tour_solver* solver, const double* matrix, int n,
                                                size_t row_stride, int start, int end, int32_t* order, double* length)
{
    if (!matrix || !order || !length)
        return SHORTEST_TOUR_NULL_ARGUMENT;
    if (shortest_tour_status status = check_walk(n, start, end); status != SHORTEST_TOUR_OK)
        return status;
    // The last entry read is at (n - 1) * row_stride + n - 1: that must be an index.
    if (row_stride < std::size_t(n) || row_stride > (SIZE_MAX - std::size_t(n)) / std::size_t(n))
        return SHORTEST_TOUR_BAD_STRIDE;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Not a number fails the comparison too.
            if (i != j && !(matrix[std::size_t(i) * row_stride + std::size_t(j)] >= 0))
                return SHORTEST_TOUR_BAD_ENTRY;
        }
    }
    return solve(solver, matrix, row_stride, n, start, end, order, length);
}

shortest_tour_status shortest_tour_solve_points(shortest_tour_solver* solver, const double* xy, int n, int start,
                                                int end, int32_t* order, double* length)
{
    if (!xy || !order || !length)
        return SHORTEST_TOUR_NULL_ARGUMENT;
    if (shortest_tour_status status = check_walk(n, start, end); status != SHORTEST_TOUR_OK)
        return status;
    city_point points[SHORTEST_TOUR_MAX_CITIES];
    for (int k = 0; k < n; ++k) {
        if (std::isnan(xy[2 * k]) || std::isnan(xy[2 * k + 1]))
            return SHORTEST_TOUR_BAD_ENTRY;
        points[k] = {xy[2 * k], xy[2 * k + 1]};
    }
    // The distances as the console program computes them. A step between two cities that
    // share an infinite coordinate is not a number, and every walk through them is infinite
    // or not a number: the search takes them as trying every walk does.
    double steps[SHORTEST_TOUR_MAX_CITIES * SHORTEST_TOUR_MAX_CITIES];
    fill_distances(points, n, steps, SHORTEST_TOUR_MAX_CITIES);
    return solve(solver, steps, SHORTEST_TOUR_MAX_CITIES, n, start, end, order, length);
}

const char* shortest_tour_status_text(shortest_tour_status status)
{
    // A C program may pass any int: looked at as one, never loaded as the enumeration.
    int value;
    std::memcpy(&value, &status, sizeof value);
    switch (value) {
    case SHORTEST_TOUR_OK: return "ok";
    case SHORTEST_TOUR_NULL_ARGUMENT: return "a null pointer where the matrix or points, the order or the length go";
    case SHORTEST_TOUR_BAD_COUNT: return "the number of cities is not 1 to 24";
    case SHORTEST_TOUR_BAD_ENDS: return "the start or the end is no city of the walk, or the end is the start";
    case SHORTEST_TOUR_BAD_STRIDE: return "the row stride is less than the number of cities, or too large to index by";
    case SHORTEST_TOUR_BAD_ENTRY: return "a step is negative or not a number, or a coordinate is not a number";
    case SHORTEST_TOUR_NO_MEMORY: return "not enough memory for the search's table";
    case SHORTEST_TOUR_NO_FINITE_WALK: return "every walk between the ends is infinitely long";
    }
    return "unknown status";
}

const char* shortest_tour_version(void)
{
    return SHORTEST_TOUR_VERSION_TEXT;
}
