// SPDX-License-Identifier: MIT
// The search's benchmark: the table search at 12 to 20 cities on kinds of hard city files,
// with each kind of passes this machine runs, and the exhaustive engine that came before
// them at 12 to 14 cities. Every run is one whole search of the same cities, named
// contender/kind/cities; the closing table gives the fastest of the repetitions, since on
// a shared machine the others carry its noise, in milliseconds a search. bench/against.sh
// times an earlier commit's build beside this one by those names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "city_kinds.h"
#include "driver/run.h"
#include "exhaustive/engine.h"
#include "search_outcome.h"
#include "testing/testing.h"

namespace {

// The kinds the table shows, each under a short name; random files three times over, so
// that the table can show their median.
struct bench_kind {
    const char* label;
    const char* kind;
    int seed;
};
const bench_kind KINDS[] = {
    {"random-a", "random reals", 1},
    {"random-b", "random reals", 2},
    {"random-c", "random reals", 3},
    {"grid-ties", "integer grid 0..2, ties everywhere", 4},
    {"polygon", "regular polygon, shuffled", 5},
    {"one-spot", "all on one spot", 6},
    {"cluster-far", "a cluster within 2e-15 of one point and one city far away", 7},
    {"spread-out", "spread out: magnitudes from 1e-150 to 1e305, either sign", 10},
    {"overflow", "lengths near and beyond the largest double", 8},
    {"nan", "infinite coordinates: infinite and not-a-number distances", 9},
    {"half-gap", "steps of half the gap above the length, and a unit in the last place either side", 11},
    {"largest", "lengths at the largest double: steps next to its half", 12},
};

struct contender {
    const char* label;
    bool available;
    void (*search)();
};

void with_avx2() { search_tours_in(1, passes_for(pass_kind::avx2), test_table()); }
void with_portable() { search_tours_in(1, passes_for(pass_kind::portable), test_table()); }
void with_scalar() { search_tours_in(1, passes_for(pass_kind::scalar), test_table()); }
void with_engine() { exhaustive_search_tours(1, best_kernel()); }

const contender CONTENDERS[] = {
    {"table-avx2", passes_available(pass_kind::avx2), with_avx2},
    {"table-portable", true, with_portable},
    {"table-scalar", true, with_scalar},
    {"exhaustive-engine", true, with_engine},
};

std::vector<city_point> cities_of(const bench_kind& kind, int count)
{
    std::mt19937_64 random(kind.seed * 100 + count);
    return city_kind_named(kind.kind).make(count, random);
}

void search_once(benchmark::State& state, const bench_kind& kind, const contender& who, int count)
{
    if (!who.available) {
        state.SkipWithError("this processor cannot run it");
        return;
    }
    std::vector<city_point> points = cities_of(kind, count);
    for (auto _ : state) {
        state.PauseTiming();
        set_cities(points);
        start_search();
        state.ResumeTiming();
        who.search();
        benchmark::DoNotOptimize(best_length);
    }
}

// A run that reported an error: the benchmark library's name for it changed between the
// versions Debian ships.
template <class run_type>
auto failed(const run_type& run, int) -> decltype(bool(run.skipped))
{
    return bool(run.skipped);
}
template <class run_type>
auto failed(const run_type& run, long) -> decltype(bool(run.error_occurred))
{
    return run.error_occurred;
}

// Keeps the fastest repetition of each run for the closing table, and says each as it ends.
class table_reporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        bool timed = false;
        for (const Run& run : runs) {
            if (failed(run, 0) || run.iterations == 0 || run.run_type == Run::RT_Aggregate)
                continue;
            double ms = run.real_accumulated_time / double(run.iterations) * 1e3;
            const std::string& name = run.run_name.function_name;
            auto kept = fastest_.find(name);
            if (kept == fastest_.end() || ms < kept->second)
                fastest_[name] = ms;
            timed = true;
        }
        if (timed) {
            const std::string& name = runs.front().run_name.function_name;
            std::printf("%-48s %10.2f ms\n", name.c_str(), fastest_[name]);
            std::fflush(stdout);
        }
    }

    void print_table() const
    {
        std::printf("\nmilliseconds a search, fastest of the repetitions\n%-18s %-12s", "contender", "kind");
        for (int n = 12; n <= 20; ++n)
            std::printf(" %8d", n);
        std::printf("\n");
        for (const contender& who : CONTENDERS) {
            for (const bench_kind& kind : KINDS) {
                std::string row;
                bool any = false;
                for (int n = 12; n <= 20; ++n) {
                    auto kept = fastest_.find(name(who, kind, n));
                    char cell[32];
                    if (kept == fastest_.end()) {
                        std::snprintf(cell, sizeof cell, " %8s", "-");
                    } else {
                        std::snprintf(cell, sizeof cell, " %8.2f", kept->second);
                        any = true;
                    }
                    row += cell;
                }
                if (any)
                    std::printf("%-18s %-12s%s\n", who.label, kind.label, row.c_str());
            }
            // The median of the random files at 20 cities.
            std::vector<double> random;
            for (const bench_kind& kind : KINDS) {
                auto kept = fastest_.find(name(who, kind, 20));
                if (std::string(kind.kind) == "random reals" && kept != fastest_.end())
                    random.push_back(kept->second);
            }
            if (!random.empty()) {
                std::sort(random.begin(), random.end());
                std::printf("%-18s %-12s %8s median of the random files at 20 cities: %.2f\n", who.label, "", "",
                            random[random.size() / 2]);
            }
        }
    }

    static std::string name(const contender& who, const bench_kind& kind, int n)
    {
        return std::string(who.label) + "/" + kind.label + "/" + std::to_string(n);
    }

private:
    std::map<std::string, double> fastest_;
};

// Kind by kind and size by size, every contender in turn, so that the passes and the engine
// meet the machine in the same state.
void register_all()
{
    for (const bench_kind& kind : KINDS) {
        for (int n = 12; n <= 20; ++n) {
            for (const contender& who : CONTENDERS) {
                bool engine = std::string(who.label) == "exhaustive-engine";
                // The engine takes a second at 14 cities and fourteen at 15, and takes the
                // one-by-one path where a distance is not a number: a minute at 14 cities.
                if (engine && (n > 14 || (n > 12 && std::string(kind.label) == "nan")))
                    continue;
                // The scalar passes are the statement the others are held to, shown at a few
                // sizes.
                if (std::string(who.label).find("scalar") != std::string::npos && n % 4 != 0)
                    continue;
                benchmark::RegisterBenchmark(table_reporter::name(who, kind, n).c_str(),
                                             [&kind, &who, n](benchmark::State& state) { search_once(state, kind, who, n); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(n >= 14 && engine ? 2 : 5);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    register_all();
    table_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table();
    benchmark::Shutdown();
    return 0;
}
