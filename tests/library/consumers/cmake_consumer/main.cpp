// SPDX-License-Identifier: MIT
// A user's C++ program: the closed tour and the open path through four points.
#include <cstdio>

#include <shortest_tour/shortest_tour.hpp>

int main()
{
    shortest_tour::solver solver;
    shortest_tour::result tour = solver.solve_points({{0, 0}, {3, 0}, {3, 4}, {0, 4}});
    shortest_tour::result path = solver.solve_points({{0, 0}, {3, 0}, {3, 4}, {0, 4}}, 0, shortest_tour::open);
    if (!tour || !path)
        return 1;
    std::printf("tour %g:", tour.length);
    for (int city : tour.order)
        std::printf(" %d", city);
    std::printf("; path %g:", path.length);
    for (int city : path.order)
        std::printf(" %d", city);
    std::printf("\n");
    return 0;
}
