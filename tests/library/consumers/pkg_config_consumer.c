/* SPDX-License-Identifier: MIT */
/* A user's C program, built with the flags pkg-config gives: the walk from 0 to 2. */
#include <stdio.h>

#include <shortest_tour/shortest_tour.h>

int main(void)
{
    const double matrix[] = {0, 1, 9, 9, 0, 1, 1, 9, 0};
    int32_t order[3];
    double length;
    shortest_tour_status status = shortest_tour_solve_matrix(NULL, matrix, 3, 3, 0, 2, order, &length);
    if (status != SHORTEST_TOUR_OK) {
        printf("%s\n", shortest_tour_status_text(status));
        return 1;
    }
    printf("walk %g: %d %d %d, library %s\n", length, order[0], order[1], order[2], shortest_tour_version());
    return 0;
}
