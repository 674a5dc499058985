// How long one tour takes: the plain search, the usual std::next_permutation brute force,
// and the engine with each kernel, on the same instances of 10 to 13 cities. Ends with a
// table of nanoseconds per tour and the speed-up over the plain search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../solver/engine.h"
#include "../solver/search.h"
#include "../solver/tables.h"
#include "../tests/reference_search.h"

namespace {

double factorial(int k)
{
    return k <= 1 ? 1 : k * factorial(k - 1);
}

// The same random cities for every contender with the same count.
void set_instance(int n)
{
    std::mt19937_64 random(1000 + n);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    std::memset(cities, 0, sizeof cities);
    city_count = n;
    for (int k = 0; k < n; ++k)
        cities[k] = {coordinate(random), coordinate(random)};
    build_distances();
}

// The usual peer: every permutation of cities 1 to n-1, each summed afresh.
double next_permutation_search()
{
    int32_t order[MAX_CITIES];
    for (int32_t k = 0; k < city_count; ++k)
        order[k] = k;
    double best = 1e200;
    do {
        double length = 0.0;
        for (int32_t k = 1; k < city_count; ++k)
            length += distance[order[k - 1]][order[k]];
        length += distance[order[city_count - 1]][0];
        if (length < best) {
            best = length;
            std::copy(order, order + MAX_CITIES, best_tour);
        }
    } while (std::next_permutation(order + 1, order + city_count));
    return best;
}

template <class search>
void time_search(benchmark::State& state, search run_search)
{
    int n = int(state.range(0));
    set_instance(n);
    for (auto _ : state) {
        start_search();
        run_search();
        benchmark::DoNotOptimize(best_length);
    }
    state.counters["tours"] = factorial(n - 1);
    state.SetItemsProcessed(int64_t(state.iterations() * factorial(n - 1)));
}

void plain(benchmark::State& state)
{
    time_search(state, [] { reference_search_tours(1); });
}

void next_permutation(benchmark::State& state)
{
    time_search(state, [] { best_length = next_permutation_search(); });
}

void engine_portable(benchmark::State& state)
{
    time_search(state, [] { search_tours_with(1, kernel_kind::portable); });
}

void engine_avx2(benchmark::State& state)
{
    if (!kernel_available(kernel_kind::avx2)) {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    time_search(state, [] { search_tours_with(1, kernel_kind::avx2); });
}

// The engine with a progress hook that does what the console's does between two updates:
// it reads the clock and finds it is not yet time. Its cost is the progress indicator's.
std::chrono::steady_clock::time_point progress_due;

void look_at_the_clock(uint64_t done, uint64_t)
{
    if (std::chrono::steady_clock::now() > progress_due)
        benchmark::DoNotOptimize(done);
}

void engine_avx2_with_progress(benchmark::State& state)
{
    if (!kernel_available(kernel_kind::avx2)) {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    progress_due = std::chrono::steady_clock::now() + std::chrono::hours(1);
    search_progress = look_at_the_clock;
    time_search(state, [] { search_tours_with(1, kernel_kind::avx2); });
    search_progress = nullptr;
}

// The block kernel alone, on every block of 13 cities whose prefix is 0, 1, 2, 3: the time
// per tour without the upper levels and without any re-run.
void kernel_only(benchmark::State& state, kernel_kind kind)
{
    if (!kernel_available(kind)) {
        state.SkipWithError("this processor cannot run the kernel");
        return;
    }
    set_instance(13);
    prepare_kernels();
    block_kernel kernel = kernel_for(kind);
    uint32_t all = ((1u << 13) - 1) & ~1u;
    double prefix = distance[0][1] + distance[1][2] + distance[2][3];
    for (auto _ : state) {
        double low = INFINITY;
        for (int32_t last = 4; last < 13; ++last) {
            uint32_t remaining = all & ~0xFu & ~(1u << last);
            low = std::min(low, kernel(prefix + distance[3][last], last, remaining));
        }
        benchmark::DoNotOptimize(low);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * 9 * 40320));
}

BENCHMARK_CAPTURE(kernel_only, portable, kernel_kind::portable);
BENCHMARK_CAPTURE(kernel_only, avx2, kernel_kind::avx2);

// The slow contenders take seconds a run at 13 cities: one iteration a repetition there.
BENCHMARK(plain)->DenseRange(10, 12)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(plain)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(next_permutation)->DenseRange(10, 12)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(next_permutation)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(engine_portable)->DenseRange(10, 13)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(engine_avx2)->DenseRange(10, 13)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(engine_avx2_with_progress)->DenseRange(10, 13)->Unit(benchmark::kMillisecond)->Repetitions(10);

// Whether a run was skipped or failed, and so has no time: benchmark 1.8 replaced the
// flag error_occurred with skipped, and the library here may be either.
template <class run_type>
auto has_no_time(const run_type& run, int) -> decltype(static_cast<unsigned>(run.skipped) != 0)
{
    return static_cast<unsigned>(run.skipped) != 0;
}

template <class run_type>
bool has_no_time(const run_type& run, long)
{
    return run.error_occurred;
}

// Keeps the time per tour of each run for the closing table.
class table_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The fastest of the repetitions: on a shared machine the others carry its noise.
        for (const Run& run : runs) {
            if (has_no_time(run, 0) || run.iterations == 0 || run.run_type == Run::RT_Aggregate ||
                run.run_name.args.empty() || !std::isdigit(static_cast<unsigned char>(run.run_name.args[0])))
                continue;
            std::string name = run.run_name.function_name;
            int n = std::stoi(run.run_name.args);
            double ns = run.real_accumulated_time / double(run.iterations) * 1e9 / factorial(n - 1);
            auto& kept = ns_per_tour[name];
            if (!kept.count(n) || ns < kept[n])
                kept[n] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_table() const
    {
        const char* names[] = {"plain", "next_permutation", "engine_portable", "engine_avx2",
                               "engine_avx2_with_progress"};
        std::printf("\nns per tour (speed-up over plain)\n%-8s", "cities");
        for (const char* name : names)
            std::printf(" %22s", name);
        std::printf("\n");
        for (int n = 10; n <= 13; ++n) {
            std::printf("%-8d", n);
            for (const char* name : names) {
                auto contender = ns_per_tour.find(name);
                auto base = ns_per_tour.find("plain");
                if (contender == ns_per_tour.end() || !contender->second.count(n)) {
                    std::printf(" %22s", "-");
                    continue;
                }
                double ns = contender->second.at(n);
                double speed_up = base != ns_per_tour.end() && base->second.count(n) ? base->second.at(n) / ns : 0;
                char cell[64];
                std::snprintf(cell, sizeof cell, "%.3f (%.0fx)", ns, speed_up);
                std::printf(" %22s", cell);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::map<int, double>> ns_per_tour;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    table_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table();
    benchmark::Shutdown();
    return 0;
}
