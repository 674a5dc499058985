/* SPDX-License-Identifier: MIT */
/*
 * shortest_tour: the exact shortest closed tour, open path or walk between two fixed ends
 * through up to 24 cities, over a matrix of steps (not necessarily symmetric) or points of
 * the plane. Exact: of all walks that meet the ends, the one with the smallest length,
 * summed in visiting order from 0.0 with each addition rounded to double, and of equal
 * lengths the first in lexicographic order, the same bits on every machine. Every function
 * returns; none throws, aborts or prints. See shortest_tour(3).
 */
#ifndef SHORTEST_TOUR_H
#define SHORTEST_TOUR_H

#include <stddef.h>
#include <stdint.h>

#if defined(SHORTEST_TOUR_BUILDING) && defined(_WIN32)
#define SHORTEST_TOUR_API __declspec(dllexport)
#elif defined(SHORTEST_TOUR_BUILDING)
#define SHORTEST_TOUR_API __attribute__((visibility("default")))
#else
#define SHORTEST_TOUR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The most cities of one search, its ends included. */
#define SHORTEST_TOUR_MAX_CITIES 24

/* The end of a walk: a city number, or one of these. */
#define SHORTEST_TOUR_CLOSED (-1) /* back to the start: a closed tour */
#define SHORTEST_TOUR_OPEN (-2)   /* anywhere: an open path */

typedef enum shortest_tour_status {
    SHORTEST_TOUR_OK = 0,
    SHORTEST_TOUR_NULL_ARGUMENT = 1, /* the matrix or points, order or length is null */
    SHORTEST_TOUR_BAD_COUNT = 2,     /* n is not 1 to SHORTEST_TOUR_MAX_CITIES */
    SHORTEST_TOUR_BAD_ENDS = 3,      /* start or end is no city, or end is start */
    SHORTEST_TOUR_BAD_STRIDE = 4,    /* row_stride is below n, or too large to index */
    SHORTEST_TOUR_BAD_ENTRY = 5,     /* a step negative or not a number, a coordinate not a number */
    SHORTEST_TOUR_NO_MEMORY = 6,     /* the search's table could not be had */
    SHORTEST_TOUR_NO_FINITE_WALK = 7 /* every walk is infinitely long: order and length still given */
} shortest_tour_status;

/* A workspace: the table of one search at a time, grown to the largest search asked. */
typedef struct shortest_tour_solver shortest_tour_solver;

/* A new workspace, or null where its memory cannot be had. */
SHORTEST_TOUR_API shortest_tour_solver* shortest_tour_solver_new(void);

/* Frees a workspace and its table; null does nothing. */
SHORTEST_TOUR_API void shortest_tour_solver_free(shortest_tour_solver* solver);

/*
 * The walk through all n cities from start to end, over a matrix of steps:
 * matrix[i * row_stride + j] is the step from city i to city j (row_stride in elements, at
 * least n); every one off the diagonal is a number >= 0 or +inf, and the diagonal is not
 * read. end is SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OPEN or a city other than start.
 * order gets n city numbers, start first (and a fixed end last); length the walk's length.
 * A null solver uses the calling thread's own workspace. On an error nothing is written,
 * but for SHORTEST_TOUR_NO_FINITE_WALK, which still gives the walk that trying every walk
 * in lexicographic order keeps: the first.
 */
SHORTEST_TOUR_API shortest_tour_status shortest_tour_solve_matrix(shortest_tour_solver* solver, const double* matrix,
                                                                  int n, size_t row_stride, int start, int end,
                                                                  int32_t* order, double* length);

/*
 * The same over n points of the plane, xy = x0, y0, x1, y1, ...: the step between two is
 * their straight-line distance as shortest_tour(1) computes it, bit for bit. Coordinates
 * may be infinite, not a number they may not.
 */
SHORTEST_TOUR_API shortest_tour_status shortest_tour_solve_points(shortest_tour_solver* solver, const double* xy,
                                                                  int n, int start, int end, int32_t* order,
                                                                  double* length);

/* The English text of a status, for any value ("unknown status" for one that is none). */
SHORTEST_TOUR_API const char* shortest_tour_status_text(shortest_tour_status status);

/* The library's version, as "1.0.0". */
SHORTEST_TOUR_API const char* shortest_tour_version(void);

#ifdef __cplusplus
}
#endif

#endif
