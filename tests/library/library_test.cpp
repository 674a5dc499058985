// SPDX-License-Identifier: MIT
// The library through its C interface, as a program links it: held to trying every walk on
// hard kinds of matrices and points (every end, any start, 1 to 10 cities), every bad input
// its status, threads, and walks of 21 to 24 cities whose answer is known by construction
// or from a smaller search embedded in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif

#include "city_kinds.h"
#include "driver/run.h"
#include "matrix_kinds.h"
#include "reference_search.h"
#include "reference_walk.h"
#include "search_outcome.h"
#include "shortest_tour/shortest_tour.h"
#include "solver/distances.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

struct answer {
    shortest_tour_status status;
    std::vector<int32_t> order;
    uint64_t length_bits;
};

answer solve_matrix(shortest_tour_solver* solver, const std::vector<double>& matrix, int n, int start, int end)
{
    int32_t order[SHORTEST_TOUR_MAX_CITIES];
    double length = 0;
    shortest_tour_status status =
        shortest_tour_solve_matrix(solver, matrix.data(), n, std::size_t(n), start, end, order, &length);
    return {status, std::vector<int32_t>(order, order + n), bits(length)};
}

answer solve_points(shortest_tour_solver* solver, const std::vector<city_point>& points, int start, int end)
{
    std::vector<double> xy;
    for (const city_point& p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    int n = int(points.size());
    int32_t order[SHORTEST_TOUR_MAX_CITIES];
    double length = 0;
    shortest_tour_status status = shortest_tour_solve_points(solver, xy.data(), n, start, end, order, &length);
    return {status, std::vector<int32_t>(order, order + n), bits(length)};
}

answer expected_of(const reference_answer& reference)
{
    shortest_tour_status status = std::isfinite(reference.length) ? SHORTEST_TOUR_OK : SHORTEST_TOUR_NO_FINITE_WALK;
    return {status, reference.order, bits(reference.length)};
}

std::string describe(const answer& a)
{
    std::string text = "status " + std::to_string(a.status) + ", length " + std::to_string(from_bits(a.length_bits)) +
                       " (" + std::to_string(a.length_bits) + "), order";
    for (int32_t c : a.order)
        text += " " + std::to_string(c);
    return text;
}

void expect_same(const answer& got, const answer& expected)
{
    EXPECT_TRUE(got.status == expected.status && got.order == expected.order && got.length_bits == expected.length_bits)
        << "library: " << describe(got) << "\nevery walk: " << describe(expected);
}

// The ends to try for n cities from start: closed, open, and the fixed ends, all of them
// or a few.
std::vector<int> ends_for(int n, int start, int fixed_ends, std::mt19937_64& random)
{
    std::vector<int> ends = {SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OPEN};
    std::vector<int> others;
    for (int c = 0; c < n; ++c)
        if (c != start)
            others.push_back(c);
    std::shuffle(others.begin(), others.end(), random);
    for (int k = 0; k < int(others.size()) && k < fixed_ends; ++k)
        ends.push_back(others[k]);
    return ends;
}

struct solver_deleter {
    void operator()(shortest_tour_solver* solver) const { shortest_tour_solver_free(solver); }
};
using solver_handle = std::unique_ptr<shortest_tour_solver, solver_deleter>;

// How many matrices of n cities, how many starts and fixed ends each: fewer where trying
// every walk takes longer.
struct budget {
    int files, starts, fixed_ends;
};
budget budget_for(int n)
{
    return n <= 7 ? budget{3, 3, 24} : n == 8 ? budget{2, 2, 3} : n == 9 ? budget{1, 2, 2} : budget{1, 1, 2};
}

TEST(library, matrices_give_what_trying_every_walk_gives)
{
    std::mt19937_64 random(0x11b7a7);
    solver_handle own(shortest_tour_solver_new());
    ASSERT_TRUE(own);
    int solved = 0;
    for (const matrix_kind& kind : matrix_kinds()) {
        for (int n = 1; n <= 10; ++n) {
            budget b = budget_for(n);
            for (int file = 0; file < b.files; ++file) {
                std::vector<double> matrix = kind.make(n, random);
                for (int s = 0; s < b.starts && s < n; ++s) {
                    int start = s == 0 ? 0 : int(random() % unsigned(n));
                    for (int end : ends_for(n, start, b.fixed_ends, random)) {
                        SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(n) + " cities, start " +
                                     std::to_string(start) + ", end " + std::to_string(end));
                        answer expected = expected_of(reference_walk(matrix, n, start, end));
                        // A workspace of the caller's and the thread's own, in turn.
                        expect_same(solve_matrix(solved % 2 ? own.get() : nullptr, matrix, n, start, end), expected);
                        ++solved;
                    }
                }
            }
        }
    }
    EXPECT_GT(solved, 1000);
}

// Points get the console program's distances: the closed tour from city 0 is the program's
// own answer, held to its plain search; every other walk is held to trying every walk over
// those distances.
TEST(library, points_give_what_the_program_and_trying_every_walk_give)
{
    std::mt19937_64 random(0x9017);
    for (const city_kind& kind : city_kinds()) {
        for (int n = 1; n <= 9; ++n) {
            std::vector<city_point> points = kind.make(n, random);
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(n) + " cities");
            std::vector<double> matrix(std::size_t(n) * std::size_t(n), 0.0);
            fill_distances(points.data(), n, matrix.data(), std::size_t(n));
            if (n > 1) {
                outcome program = run(points, [] { reference_search_tours(1); });
                answer got = solve_points(nullptr, points, 0, SHORTEST_TOUR_CLOSED);
                EXPECT_EQ(got.length_bits, program.length_bits) << describe(got);
                EXPECT_EQ(got.order, std::vector<int32_t>(program.best.begin(), program.best.begin() + n));
            }
            int start = int(random() % unsigned(n));
            for (int end : ends_for(n, start, n <= 7 ? 3 : 1, random)) {
                SCOPED_TRACE("start " + std::to_string(start) + ", end " + std::to_string(end));
                answer expected = expected_of(reference_walk(matrix, n, start, end));
                expect_same(solve_points(nullptr, points, start, end), expected);
            }
        }
    }
}

TEST(library, small_walks_worked_out_by_hand)
{
    struct hand_case {
        const char* name;
        std::vector<double> matrix;
        int start, end;
        shortest_tour_status status;
        std::vector<int32_t> order;
        double length;
    };
    const double x = NOT_A_NUMBER;  // the diagonal, never read
    const hand_case cases[] = {
        {"one city: the walk is the start, of no length", {x}, 0, SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OK, {0}, 0},
        {"one city, open", {x}, 0, SHORTEST_TOUR_OPEN, SHORTEST_TOUR_OK, {0}, 0},
        {"two cities: there and back", {x, 3, 4, x}, 1, SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OK, {1, 0}, 7},
        {"two cities, open", {x, 3, 4, x}, 1, SHORTEST_TOUR_OPEN, SHORTEST_TOUR_OK, {1, 0}, 4},
        {"two cities, a fixed end", {x, 3, 4, x}, 0, 1, SHORTEST_TOUR_OK, {0, 1}, 3},
        // One way round is 1 + 1 + 1, the other 9 + 9 + 9: an asymmetric matrix read as it
        // stands, not transposed.
        {"one-way steps", {x, 1, 9, 9, x, 1, 1, 9, x}, 0, SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OK, {0, 1, 2}, 3},
        {"one-way steps, the other way", {x, 9, 1, 1, x, 9, 9, 1, x}, 0, SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OK,
         {0, 2, 1}, 3},
        {"a tie: the first in lexicographic order", {x, 1, 1, 1, x, 1, 1, 1, x}, 2, SHORTEST_TOUR_OPEN,
         SHORTEST_TOUR_OK, {2, 0, 1}, 2},
        {"the end fixed, the way to it chosen", {x, 1, 1, 9, 9, x, 5, 1, 9, 1, x, 1, 9, 9, 9, x}, 0, 3,
         SHORTEST_TOUR_OK, {0, 2, 1, 3}, 3},
        {"every walk infinite: the first stays", {x, INF, INF, INF, x, INF, INF, INF, x}, 0, SHORTEST_TOUR_CLOSED,
         SHORTEST_TOUR_NO_FINITE_WALK, {0, 1, 2}, INF},
        {"one finite way only", {x, INF, 2, 3, x, INF, INF, 4, x}, 0, SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OK,
         {0, 2, 1}, 9},
        {"a sum that overflows", {x, 1.7e308, 1.7e308, x}, 0, SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_NO_FINITE_WALK,
         {0, 1}, INF},
    };
    for (const hand_case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = int(std::lround(std::sqrt(double(c.matrix.size()))));
        answer got = solve_matrix(nullptr, c.matrix, n, c.start, c.end);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.order, c.order);
        EXPECT_EQ(from_bits(got.length_bits), c.length);
    }
}

// A call that is refused writes nothing and says why.
TEST(library, every_bad_input_gets_its_status)
{
    const int n = 4;
    std::vector<double> good(n * n, 1.0);
    auto with = [&](int at, double value) {
        std::vector<double> m = good;
        m[std::size_t(at)] = value;
        return m;
    };
    std::vector<double> negative = with(1, -1), not_a_number = with(6, NOT_A_NUMBER), minus_inf = with(11, -INF);
    std::vector<double> nan_on_the_diagonal = with(5, NOT_A_NUMBER);
    std::vector<double> xy(2 * 25, 1.0);
    std::vector<double> xy_nan = xy;
    xy_nan[3] = NOT_A_NUMBER;
    int32_t order[SHORTEST_TOUR_MAX_CITIES + 1];
    double length;
    struct bad_case {
        const char* name;
        shortest_tour_status status;
        std::function<shortest_tour_status()> call;
    };
    auto matrix = [&](const double* m, int count, std::size_t stride, int start, int end, int32_t* o, double* l) {
        return [=] { return shortest_tour_solve_matrix(nullptr, m, count, stride, start, end, o, l); };
    };
    auto points = [&](const double* p, int count, int start, int end, int32_t* o, double* l) {
        return [=] { return shortest_tour_solve_points(nullptr, p, count, start, end, o, l); };
    };
    const double* m = good.data();
    const bad_case cases[] = {
        {"good", SHORTEST_TOUR_OK, matrix(m, n, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a NaN on the diagonal, which is not read", SHORTEST_TOUR_OK,
         matrix(nan_on_the_diagonal.data(), n, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"no matrix", SHORTEST_TOUR_NULL_ARGUMENT, matrix(nullptr, n, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"no order", SHORTEST_TOUR_NULL_ARGUMENT, matrix(m, n, n, 0, SHORTEST_TOUR_CLOSED, nullptr, &length)},
        {"no length", SHORTEST_TOUR_NULL_ARGUMENT, matrix(m, n, n, 0, SHORTEST_TOUR_CLOSED, order, nullptr)},
        {"no cities", SHORTEST_TOUR_BAD_COUNT, matrix(m, 0, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a negative count", SHORTEST_TOUR_BAD_COUNT, matrix(m, -1, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"25 cities", SHORTEST_TOUR_BAD_COUNT, matrix(m, 25, 25, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a start below 0", SHORTEST_TOUR_BAD_ENDS, matrix(m, n, n, -1, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a start past the last city", SHORTEST_TOUR_BAD_ENDS, matrix(m, n, n, n, SHORTEST_TOUR_OPEN, order, &length)},
        {"an end past the last city", SHORTEST_TOUR_BAD_ENDS, matrix(m, n, n, 0, n, order, &length)},
        {"an end that is no constant", SHORTEST_TOUR_BAD_ENDS, matrix(m, n, n, 0, -3, order, &length)},
        {"the end at the start", SHORTEST_TOUR_BAD_ENDS, matrix(m, n, n, 2, 2, order, &length)},
        {"a row stride below n", SHORTEST_TOUR_BAD_STRIDE, matrix(m, n, n - 1, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a row stride of 0", SHORTEST_TOUR_BAD_STRIDE, matrix(m, n, 0, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a row stride past any index", SHORTEST_TOUR_BAD_STRIDE,
         matrix(m, n, SIZE_MAX / 2, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a negative step", SHORTEST_TOUR_BAD_ENTRY, matrix(negative.data(), n, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"a step that is not a number", SHORTEST_TOUR_BAD_ENTRY,
         matrix(not_a_number.data(), n, n, 0, SHORTEST_TOUR_OPEN, order, &length)},
        {"a step of -inf", SHORTEST_TOUR_BAD_ENTRY, matrix(minus_inf.data(), n, n, 0, 3, order, &length)},
        {"points: none given", SHORTEST_TOUR_NULL_ARGUMENT, points(nullptr, n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"points: 25", SHORTEST_TOUR_BAD_COUNT, points(xy.data(), 25, 0, SHORTEST_TOUR_CLOSED, order, &length)},
        {"points: the end at the start", SHORTEST_TOUR_BAD_ENDS, points(xy.data(), n, 1, 1, order, &length)},
        {"points: a coordinate that is not a number", SHORTEST_TOUR_BAD_ENTRY,
         points(xy_nan.data(), n, 0, SHORTEST_TOUR_CLOSED, order, &length)},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t& k : order)
            k = -7;
        length = -7;
        EXPECT_EQ(c.call(), c.status);
        if (c.status != SHORTEST_TOUR_OK) {
            EXPECT_EQ(length, -7);
            for (int32_t k : order)
                EXPECT_EQ(k, -7);
        }
    }
    // The fixed texts, as a program shows them.
    EXPECT_STREQ(shortest_tour_status_text(SHORTEST_TOUR_OK), "ok");
    EXPECT_STREQ(shortest_tour_status_text(SHORTEST_TOUR_BAD_COUNT), "the number of cities is not 1 to 24");
    EXPECT_STREQ(shortest_tour_status_text(SHORTEST_TOUR_NO_FINITE_WALK),
                 "every walk between the ends is infinitely long");
    for (int status = 1; status <= 7; ++status)
        EXPECT_STRNE(shortest_tour_status_text(static_cast<shortest_tour_status>(status)), "unknown status") << status;
    EXPECT_STREQ(shortest_tour_version(), "1.0.0");
    shortest_tour_solver_free(nullptr);
}

// Rows that lie further apart than n: a matrix inside a larger one.
TEST(library, a_row_stride_reads_a_matrix_inside_a_larger_one)
{
    std::mt19937_64 random(5);
    const int n = 7, stride = 11;
    std::vector<double> square = matrix_kinds()[0].make(n, random);
    std::vector<double> wide(std::size_t(n) * stride, -1.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            wide[std::size_t(i) * stride + j] = square[std::size_t(i) * n + j];
    for (int end : {SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OPEN, 4}) {
        int32_t order[n];
        double length;
        ASSERT_EQ(shortest_tour_solve_matrix(nullptr, wide.data(), n, stride, 2, end, order, &length), SHORTEST_TOUR_OK);
        answer got{SHORTEST_TOUR_OK, std::vector<int32_t>(order, order + n), bits(length)};
        expect_same(got, expected_of(reference_walk(square, n, 2, end)));
    }
}

// A walk of 20 cities for each matrix, by four threads at once, each with a workspace of
// its own or the thread's, gives what one search after another gives.
TEST(library, four_threads_at_once_give_what_one_after_another_gives)
{
    std::mt19937_64 random(44);
    const int n = 20;
    std::vector<std::vector<double>> matrices;
    for (int k = 0; k < 12; ++k)
        matrices.push_back(matrix_kinds()[k % matrix_kinds().size()].make(n, random));
    const int ends[] = {SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OPEN, 7};
    std::vector<answer> one_by_one;
    for (std::size_t k = 0; k < matrices.size(); ++k)
        one_by_one.push_back(solve_matrix(nullptr, matrices[k], n, int(k % 5), ends[k % 3]));

    std::vector<answer> at_once(matrices.size());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            solver_handle own(t % 2 ? shortest_tour_solver_new() : nullptr);
            for (std::size_t k = t; k < matrices.size(); k += 4)
                at_once[k] = solve_matrix(own.get(), matrices[k], n, int(k % 5), ends[k % 3]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t k = 0; k < matrices.size(); ++k) {
        SCOPED_TRACE("matrix " + std::to_string(k));
        expect_same(at_once[k], one_by_one[k]);
    }
}

// The largest walks to try, where no plain search can try every walk: all the library
// takes, or fewer where LIBRARY_TESTS_LARGEST says so (under an emulator or the
// sanitizers, where a search of 24 cities takes minutes).
int largest_to_test()
{
    const char* largest = std::getenv("LIBRARY_TESTS_LARGEST");
    return largest ? std::atoi(largest) : SHORTEST_TOUR_MAX_CITIES;
}

// A hidden walk whose steps are all below 2 among steps of 100 and more: with n cities of
// at most 24 no other walk comes near, so the hidden one is the answer, summed as the
// library must sum it.
TEST(library, large_walks_whose_answer_is_known_by_construction)
{
    std::mt19937_64 random(2124);
    for (int n = 21; n <= largest_to_test(); ++n) {
        for (int end : {SHORTEST_TOUR_CLOSED, SHORTEST_TOUR_OPEN, int(n / 2)}) {
            SCOPED_TRACE(std::to_string(n) + " cities, end " + std::to_string(end));
            int start = n - 3;
            std::vector<int32_t> hidden;
            for (int c = 0; c < n; ++c)
                if (c != start && c != end)
                    hidden.push_back(c);
            std::shuffle(hidden.begin(), hidden.end(), random);
            hidden.insert(hidden.begin(), start);
            if (end >= 0)
                hidden.push_back(end);
            std::vector<double> matrix(std::size_t(n) * n);
            for (double& step : matrix)
                step = std::uniform_real_distribution<double>(100, 200)(random);
            double length = 0.0;
            for (int k = 0; k < n; ++k) {
                bool closing = k == n - 1;
                if (closing && end != SHORTEST_TOUR_CLOSED)
                    break;
                int from = hidden[k], to = closing ? hidden[0] : hidden[k + 1];
                double step = std::uniform_real_distribution<double>(1, 2)(random);
                matrix[std::size_t(from) * n + to] = step;
                length += step;
            }
            answer got = solve_matrix(nullptr, matrix, n, start, end);
            expect_same(got, {SHORTEST_TOUR_OK, hidden, bits(length)});
        }
    }
}

// A closed tour of m cities, held to trying every tour where m is small and otherwise to
// the library itself, embedded in n: its closing step leads into a chain of cities m to
// n - 1, one step of 0 each, that the walk must end on; every other step into or out of the
// chain is infinite. The larger walk is the smaller tour and then the chain, of the same
// length to the bit.
TEST(library, smaller_tours_embedded_in_larger_walks)
{
    std::mt19937_64 random(77);
    const int sizes[][2] = {{8, 21}, {10, 22}, {14, 23}, {20, 24}, {6, 24}};
    int embedded = 0;
    for (const auto& size : sizes) {
        int m = size[0], n = size[1];
        if (n > largest_to_test())
            continue;
        for (std::size_t k = 0; k < matrix_kinds().size(); k += 3) {
            const matrix_kind& kind = matrix_kinds()[k];
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(m) + " in " + std::to_string(n));
            std::vector<double> small = kind.make(m, random);
            answer tour = solve_matrix(nullptr, small, m, 0, SHORTEST_TOUR_CLOSED);
            if (m <= 10)
                expect_same(tour, expected_of(reference_walk(small, m, 0, SHORTEST_TOUR_CLOSED)));
            if (tour.status != SHORTEST_TOUR_OK)
                continue;
            std::vector<double> large(std::size_t(n) * n, INF);
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < m; ++j)
                    if (j != 0)
                        large[std::size_t(i) * n + j] = small[std::size_t(i) * m + j];
                if (i != 0)
                    large[std::size_t(i) * n + m] = small[std::size_t(i) * m];
            }
            for (int c = m; c + 1 < n; ++c)
                large[std::size_t(c) * n + c + 1] = 0;
            std::vector<int32_t> order = tour.order;
            for (int c = m; c < n; ++c)
                order.push_back(c);
            for (int end : {n - 1, SHORTEST_TOUR_OPEN}) {
                SCOPED_TRACE("end " + std::to_string(end));
                expect_same(solve_matrix(nullptr, large, n, 0, end), {SHORTEST_TOUR_OK, order, tour.length_bits});
                ++embedded;
            }
        }
    }
    EXPECT_GT(embedded, 0);
}

#if !defined(_WIN32) && !defined(UNDER_ADDRESS_SANITIZER)
// Takes the whole address space of a 32-bit process but for some room, as other storage
// of a program takes it, and keeps it taken.
void fill_address_space_but(std::size_t room)
{
    constexpr std::size_t BLOCK = std::size_t(16) << 20;
    static void* taken[4096 / 16];
    std::size_t count = 0;
    while (count < std::size(taken) && (taken[count] = std::malloc(BLOCK)) != nullptr)
        ++count;
    for (std::size_t freed = 0; freed < room && count > 0; freed += BLOCK)
        std::free(taken[--count]);
}
#endif

// A table that cannot be had is a status, not a crash: in a process whose address space
// is too small for the table of 24 cities (736 MiB), which then still searches 20 (38 MiB).
// On a 32-bit machine that is a process whose other storage leaves less than the table
// needs: its size is computed without wrapping round, and asked for whole. The sanitizers'
// own reservations need more address space than any such limit leaves.
TEST(library, a_table_that_cannot_be_had_is_the_no_memory_status)
{
#if defined(_WIN32)
    GTEST_SKIP() << "no limit of the address space here";
#elif defined(UNDER_ADDRESS_SANITIZER)
    GTEST_SKIP() << "under AddressSanitizer";
#else
    std::mt19937_64 random(8);
    std::vector<double> large = matrix_kinds()[0].make(24, random);
    std::vector<double> smaller = matrix_kinds()[0].make(20, random);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int32_t order[SHORTEST_TOUR_MAX_CITIES];
        double length = 0;
        // A call without a workspace takes its thread's own, which in this process may hold
        // the table of an earlier test: so it runs on a thread of its own, started while
        // there is still room for its stack, once the room for tables is gone.
        std::promise<void> limited;
        std::future<void> go = limited.get_future();
        shortest_tour_status own = SHORTEST_TOUR_OK;
        std::thread fresh([&] {
            go.wait();
            own = shortest_tour_solve_matrix(nullptr, large.data(), 24, 24, 0, SHORTEST_TOUR_OPEN, order, &length);
        });
        // Room for 200 MiB more than the process holds already, whatever earlier tests in
        // it left there (the tables of their workspaces).
        std::size_t pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%zu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        std::size_t room = pages * std::size_t(sysconf(_SC_PAGESIZE)) + (std::size_t(200) << 20);
        rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(10);
        // An emulator (qemu) keeps the limit to itself: a 32-bit process then fills its
        // address space instead, and any other has nothing to test.
        void* beyond = std::malloc(std::size_t(600) << 20);
        if (beyond && sizeof(void*) > 4) {
            limited.set_value();
            fresh.join();
            _exit(20);
        }
        if (beyond) {
            std::free(beyond);
            fill_address_space_but(std::size_t(256) << 20);
        }
        shortest_tour_solver* solver = shortest_tour_solver_new();
        if (!solver)
            _exit(11);
        if (shortest_tour_solve_matrix(solver, large.data(), 24, 24, 0, SHORTEST_TOUR_CLOSED, order, &length) !=
            SHORTEST_TOUR_NO_MEMORY)
            _exit(12);
        limited.set_value();
        fresh.join();
        if (own != SHORTEST_TOUR_NO_MEMORY)
            _exit(13);
        if (shortest_tour_solve_matrix(solver, smaller.data(), 20, 20, 0, SHORTEST_TOUR_CLOSED, order, &length) !=
            SHORTEST_TOUR_OK)
            _exit(14);
        shortest_tour_solver_free(solver);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 20)
        GTEST_SKIP() << "the limit of the address space does not hold here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
