/* SPDX-License-Identifier: MIT */
/* The library's header and its calls from a C program, as strict C99 compiles them. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "shortest_tour/shortest_tour.h"

static int failures;

/* A failed check is printed and counted but does not end the run, so the checks after it still
   report. */
static void expect(int holds, const char* what)
{
    if (!holds) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    /* The corners of a rectangle 3 by 4, and its two diagonals of 5. */
    const double xy[] = {0, 0, 3, 0, 3, 4, 0, 4};
    const double matrix[] = {0, 3, 5, 4, 3, 0, 4, 5, 5, 4, 0, 3, 4, 5, 3, 0};
    int32_t order[SHORTEST_TOUR_MAX_CITIES];
    double length = 0;
    shortest_tour_solver* solver = shortest_tour_solver_new();
    expect(solver != NULL, "a workspace");

    expect(shortest_tour_solve_points(solver, xy, 4, 0, SHORTEST_TOUR_CLOSED, order, &length) == SHORTEST_TOUR_OK,
           "the closed tour of points");
    /* Once round is 3 + 4 + 3 + 4 = 14. The reverse, 0 3 2 1, is as long, so this also pins which
       of two equal tours comes back. Whole numbers this small add exactly, so == holds. */
    expect(length == 14 && order[0] == 0 && order[1] == 1 && order[2] == 2 && order[3] == 3, "round the rectangle");

    expect(shortest_tour_solve_matrix(NULL, matrix, 4, 4, 1, SHORTEST_TOUR_OPEN, order, &length) == SHORTEST_TOUR_OK,
           "the open path of a matrix, in the thread's workspace");
    /* From 1, both sides of 3 and one of 4 give 10; 1 2 3 0 would give 11. */
    expect(length == 10 && order[0] == 1 && order[1] == 0 && order[2] == 3 && order[3] == 2, "the open path");

    expect(shortest_tour_solve_matrix(solver, matrix, 4, 4, 0, 2, order, &length) == SHORTEST_TOUR_OK, "a fixed end");
    /* 0 1 3 2 is 3 + 5 + 3 = 11; the other way to 2, 0 3 1 2, is 13. */
    expect(length == 11 && order[1] == 1 && order[2] == 3 && order[3] == 2, "the fixed end last");

    expect(shortest_tour_solve_matrix(solver, matrix, 4, 3, 0, SHORTEST_TOUR_CLOSED, order, &length) ==
               SHORTEST_TOUR_BAD_STRIDE, "a row stride below n");
    expect(strcmp(shortest_tour_status_text(SHORTEST_TOUR_BAD_ENDS),
                  "the start or the end is no city of the walk, or the end is the start") == 0, "a status's text");
    expect(strcmp(shortest_tour_status_text((shortest_tour_status)99), "unknown status") == 0,
           "the text of a value that is no status");
    expect(strcmp(shortest_tour_version(), "1.0.0") == 0, "the version");

    shortest_tour_solver_free(solver);
    shortest_tour_solver_free(NULL);
    if (failures == 0)
        printf("all held\n");
    /* Any number of failures becomes 1, since a bare count of 256 could reach the shell as 0. */
    return failures != 0;
}
