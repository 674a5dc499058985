// SPDX-License-Identifier: MIT
// The C++ wrapper: a solver that frees itself, a result with the order, length and status.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "shortest_tour/shortest_tour.hpp"

namespace {

TEST(cxx_wrapper, solves_matrices_and_points)
{
    shortest_tour::solver solver;
    // One way round the triangle is 3, the other 27.
    std::vector<double> matrix = {0, 1, 9, 9, 0, 1, 1, 9, 0};
    shortest_tour::result tour = solver.solve_matrix(matrix, 3);
    EXPECT_TRUE(tour);
    EXPECT_EQ(tour.order, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(tour.length, 3);
    EXPECT_STREQ(tour.text(), "ok");

    shortest_tour::result path = solver.solve_points(std::vector<std::array<double, 2>>{{0, 0}, {3, 0}, {3, 4}}, 2,
                                                     shortest_tour::open);
    // From 2 the steps are 4 and 3; going to 0 first would cost the diagonal, 5 + 3 = 8.
    EXPECT_EQ(path.order, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(path.length, 7);

    // The pointer form takes the row stride after n, then the start and end. With both ends fixed
    // only 0 1 2 is left, 1 + 1 = 2.
    shortest_tour::result fixed = solver.solve_matrix(matrix.data(), 3, 3, 0, 2);
    EXPECT_EQ(fixed.order, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(fixed.length, 2);
}

TEST(cxx_wrapper, statuses_come_with_the_result)
{
    shortest_tour::solver solver;
    const double inf = std::numeric_limits<double>::infinity();
    shortest_tour::result none = solver.solve_matrix(std::vector<double>{0, inf, inf, 0}, 2);
    EXPECT_EQ(none.status, shortest_tour::status::no_finite_walk);
    // The result tests false although its order is filled: when both walks are infinite the first
    // is still handed back, so a caller needs has_walk() to tell this from a refusal.
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.has_walk());
    EXPECT_EQ(none.order, (std::vector<int32_t>{0, 1}));

    shortest_tour::result bad = solver.solve_matrix(std::vector<double>{0, -1, 1, 0}, 2);
    EXPECT_EQ(bad.status, shortest_tour::status::bad_entry);
    // A refused matrix leaves no walk at all, unlike the infinite one above.
    EXPECT_FALSE(bad.has_walk());
    EXPECT_TRUE(bad.order.empty());
    // Two cities need 2 * 2 = 4 entries, so 5 are refused.
    EXPECT_EQ(solver.solve_matrix(std::vector<double>(5, 1.0), 2).status, shortest_tour::status::bad_count);

    // A solver moved from has no workspace left, and says so.
    shortest_tour::solver taken = std::move(solver);
    EXPECT_TRUE(taken.solve_matrix(std::vector<double>{0, 1, 1, 0}, 2));
    // Using the moved-from solver is deliberate: it must not fall back on the thread's own
    // workspace, as the C call does for a null one.
    EXPECT_EQ(solver.solve_matrix(std::vector<double>{0, 1, 1, 0}, 2).status, shortest_tour::status::no_memory);
    EXPECT_STREQ(shortest_tour::version(), "1.0.0");
}

}  // namespace
