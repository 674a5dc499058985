// SPDX-License-Identifier: MIT
// The library's benchmark, each figure the fastest of its repetitions: a search of 20
// cities through the C interface beside the console program's own search of the same
// cities, alternated, on one core; many searches at once on every core it may use beside
// one thread; and 21 to 24 cities, the time and the peak memory of a process that
// searches them once. It pins itself: one core of those it is given for the figures of
// one thread, all of them for the threads.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "city_kinds.h"
#include "driver/run.h"
#include "shortest_tour/shortest_tour.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The cores the process was given, and runs on one of them or on all.
cpu_set_t given_cores;

int cores_given()
{
    return CPU_COUNT(&given_cores);
}

void run_on_one_core()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &given_cores)) {
            CPU_SET(core, &one);
            break;
        }
    }
    sched_setaffinity(0, sizeof one, &one);
}

void run_on_every_core()
{
    sched_setaffinity(0, sizeof given_cores, &given_cores);
}

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The fastest of so many runs of a call, in seconds.
template <class call>
double fastest(int runs, call&& run)
{
    double best = 1e9;
    for (int k = 0; k < runs; ++k) {
        auto start = clock_type::now();
        run();
        best = std::min(best, seconds_since(start));
    }
    return best;
}

std::vector<double> matrix_of(const std::vector<city_point>& points)
{
    set_cities(points);
    std::vector<double> matrix;
    for (int i = 0; i < city_count; ++i)
        for (int j = 0; j < city_count; ++j)
            matrix.push_back(i == j ? 0.0 : distance[i][j]);
    return matrix;
}

// The console program's search, and the library's over the same steps, alternated.
void twenty_cities(int runs)
{
    std::printf("20 cities, milliseconds a search (fastest of %d), the library over the program's search\n", runs);
    std::printf("%-58s %9s %9s %9s %7s\n", "kind", "program", "matrix", "points", "ratio");
    const char* kinds[] = {"random reals", "integer grid 0..2, ties everywhere",
                           "a cluster within 2e-15 of one point and one city far away",
                           "spread out: magnitudes from 1e-150 to 1e305, either sign"};
    shortest_tour_solver* solver = shortest_tour_solver_new();
    for (const char* kind : kinds) {
        std::mt19937_64 random(20);
        std::vector<city_point> points = city_kind_named(kind).make(20, random);
        std::vector<double> matrix = matrix_of(points);
        std::vector<double> xy;
        for (const city_point& p : points) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        int32_t order[SHORTEST_TOUR_MAX_CITIES];
        double length;
        double program = 1e9, through_matrix = 1e9, through_points = 1e9;
        for (int k = 0; k < runs; ++k) {
            program = std::min(program, fastest(1, [&] {
                                   start_search();
                                   search_tours(1);
                               }));
            through_matrix = std::min(through_matrix, fastest(1, [&] {
                                          shortest_tour_solve_matrix(solver, matrix.data(), 20, 20, 0,
                                                                     SHORTEST_TOUR_CLOSED, order, &length);
                                      }));
            through_points = std::min(through_points, fastest(1, [&] {
                                          shortest_tour_solve_points(solver, xy.data(), 20, 0, SHORTEST_TOUR_CLOSED,
                                                                     order, &length);
                                      }));
        }
        std::printf("%-58s %9.2f %9.2f %9.2f %7.2f\n", kind, program * 1e3, through_matrix * 1e3,
                    through_points * 1e3, through_matrix / program);
    }
    shortest_tour_solver_free(solver);
}

// 64 matrices of 20 cities: one thread after another, then a thread on every core, each
// in its own workspace: new for each round, as the Python module's solve_many makes them,
// and kept from round to round, as a program that keeps its solvers has them.
void many_at_once(int rounds)
{
    std::mt19937_64 random(64);
    std::vector<std::vector<double>> matrices;
    for (int k = 0; k < 64; ++k)
        matrices.push_back(matrix_of(city_kind_named("random reals").make(20, random)));
    // A null solver: each new thread searches in a new workspace of its own. Given
    // workspaces, thread t keeps workspaces[t] from one round to the next.
    auto solve_all = [&](int threads, const std::vector<shortest_tour_solver*>& workspaces) {
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            shortest_tour_solver* solver = workspaces.empty() ? nullptr : workspaces[std::size_t(t)];
            pool.emplace_back([&, solver] {
                int32_t order[SHORTEST_TOUR_MAX_CITIES];
                double length;
                for (int k = next++; k < int(matrices.size()); k = next++)
                    shortest_tour_solve_matrix(solver, matrices[std::size_t(k)].data(), 20, 20, 0,
                                               SHORTEST_TOUR_CLOSED, order, &length);
            });
        }
        for (std::thread& thread : pool)
            thread.join();
    };
    int cores = cores_given();
    std::vector<shortest_tour_solver*> kept;
    for (int t = 0; t < cores; ++t)
        kept.push_back(shortest_tour_solver_new());
    double one = fastest(rounds, [&] { solve_all(1, {}); });
    double one_kept = fastest(rounds, [&] { solve_all(1, kept); });
    run_on_every_core();
    double all = fastest(rounds, [&] { solve_all(cores, {}); });
    solve_all(cores, kept);  // each kept workspace searches once before it is timed
    double all_kept = fastest(rounds, [&] { solve_all(cores, kept); });
    run_on_one_core();
    for (shortest_tour_solver* solver : kept)
        shortest_tour_solver_free(solver);
    std::printf("\n64 matrices of 20 cities (fastest of %d), one thread beside %d:\n", rounds, cores);
    std::printf("  new workspaces:  %.1f ms, %.1f ms: %.2f times as fast, %.2f of %d times\n", one * 1e3, all * 1e3,
                one / all, one / all / cores, cores);
    std::printf("  kept workspaces: %.1f ms, %.1f ms: %.2f times as fast, %.2f of %d times\n", one_kept * 1e3,
                all_kept * 1e3, one_kept / all_kept, one_kept / all_kept / cores, cores);
}

// Two searches of n cities in the thread's workspace, and what they took: the status, the
// seconds of the first (which touches its table's memory for the first time) and of the
// second (in the same table), and the peak memory of the process, which does nothing else.
void search_alone(int n)
{
    std::mt19937_64 random{std::uint64_t(n)};
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<double> xy;
    for (int k = 0; k < 2 * n; ++k)
        xy.push_back(coordinate(random));
    int32_t order[SHORTEST_TOUR_MAX_CITIES];
    double length;
    double took[2];
    shortest_tour_status status = SHORTEST_TOUR_OK;
    for (double& seconds : took) {
        auto start = clock_type::now();
        status = shortest_tour_solve_points(nullptr, xy.data(), n, 0, SHORTEST_TOUR_CLOSED, order, &length);
        seconds = seconds_since(start);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d %.6f %.6f %ld\n", int(status), took[0], took[1], long(usage.ru_maxrss));
}

// The searches of n cities in a process of their own, started afresh.
void large(const char* self, int n)
{
    std::string command = std::string(self) + " --search " + std::to_string(n);
    std::FILE* child = popen(command.c_str(), "r");
    int status = -1;
    double first = 0, again = 0;
    long peak_kb = 0;
    if (child) {
        if (std::fscanf(child, "%d %lf %lf %ld", &status, &first, &again, &peak_kb) != 4)
            status = -1;
        pclose(child);
    }
    std::printf("%d cities, closed tour of random points: %s, the first search %.0f ms, again in its table %.0f ms, "
                "peak memory %.0f MiB\n",
                n, status == 0 ? "ok" : "failed", first * 1e3, again * 1e3, double(peak_kb) / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--search") {
        search_alone(std::atoi(argv[2]));
        return 0;
    }
    // --quick: a run to see that it runs, not to measure.
    bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    sched_getaffinity(0, sizeof given_cores, &given_cores);
    run_on_one_core();
    twenty_cities(quick ? 1 : 15);
    many_at_once(quick ? 1 : 5);
    std::printf("\n");
    // This program's own file: the shell that starts the child has its own /proc/self/exe.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0)
        return 1;
    for (int n = 21; n <= (quick ? 21 : 24); ++n)
        large(self, n);
    return 0;
}
