#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The search's benchmark of an earlier commit beside this working tree's, in one run:
#
#     bench/against.sh [--rounds N] [--cpu N] [--filter REGEX] COMMIT
#
# COMMIT is taken from git as it stands (git archive, into build/against/COMMIT/src) and
# built in a folder of its own (build/against/COMMIT/build); this working tree is built in
# build/against/work. Each build is a Release build of search_bench alone, and each is
# that commit's own benchmark, so the two need not share a line of the benchmark's code:
# they meet by the names of their rows (contender/kind/cities). Row by row, the two run in
# turn on one processor (taskset), the first of the pair alternating, for N rounds (3
# unless told); each run is that benchmark's own repetitions of the row. The table gives
# the fastest repetition of each side in milliseconds and this tree's over the commit's;
# the rows that only one side has are left out. REGEX picks rows (grep -E), the processor
# is the last one unless told.
set -euo pipefail

rounds=3
cpu=$(($(nproc) - 1))
filter=.
usage() {
    echo "usage: $0 [--rounds N] [--cpu N] [--filter REGEX] COMMIT" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) [ $# -ge 2 ] || usage; rounds=$2; shift 2 ;;
        --cpu) [ $# -ge 2 ] || usage; cpu=$2; shift 2 ;;
        --filter) [ $# -ge 2 ] || usage; filter=$2; shift 2 ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -eq 1 ] || usage
case "$rounds" in '' | *[!0-9]* | 0) echo "$0: --rounds takes a whole number from 1 on" >&2; exit 2 ;; esac

top=$(cd "$(dirname "$0")/.." && git rev-parse --show-toplevel)
commit=$(git -C "$top" rev-parse --verify --quiet "$1^{commit}") || {
    echo "$0: $1 is no commit of this repository" >&2
    exit 2
}
short=$(git -C "$top" rev-parse --short=12 "$commit")
against=$top/build/against
mkdir -p "$against"

# One Release build of the benchmark alone, without the builds for other platforms; what
# it says goes to a log beside it, shown only where it fails.
build_bench() {
    local source=$1 folder=$2
    mkdir -p "$folder"
    if ! { cmake -S "$source" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DPACKAGE_TESTS=OFF \
               -DCHECKED_TESTS=OFF -DWINDOWS_TESTS=OFF -DARM64_TESTS=OFF -DS390X_TESTS=OFF -DARMHF_TESTS=OFF -DPAGE=OFF &&
           cmake --build "$folder" --target search_bench -j "$(nproc)"; } >"$folder/against.log" 2>&1; then
        tail -n 40 "$folder/against.log" >&2
        echo "$0: the build in $folder failed; its log is above" >&2
        exit 1
    fi
    if ! [ -x "$folder/search_bench" ]; then
        echo "$0: the build in $folder made no search_bench" >&2
        exit 1
    fi
}

# The commit's sources never change, so they are unpacked once.
if ! [ -f "$against/$short/src/CMakeLists.txt" ]; then
    rm -rf "$against/$short/src"
    mkdir -p "$against/$short/src"
    git -C "$top" archive "$commit" | tar -x -C "$against/$short/src"
fi
echo "Building $short and this working tree" >&2
build_bench "$against/$short/src" "$against/$short/build"
build_bench "$top" "$against/work"
then_bench=$against/$short/build/search_bench
now_bench=$against/work/search_bench

# A row's name is the benchmark's name without the settings the library adds to it; what
# else the benchmark prints holds blanks.
rows_of() {
    "$1" --benchmark_list_tests=true | grep -E '^[^ ]+$' | sed 's#/iterations:.*##; s#/repeats:.*##' |
        awk '!seen[$0]++'
}
runs=$(mktemp -d "${TMPDIR:-/tmp}/against.XXXXXX")
trap 'rm -rf "$runs"' EXIT
rows_of "$then_bench" >"$runs/then.rows"
rows_of "$now_bench" >"$runs/now.rows"
# In this tree's order: the rows both have, that the filter picks.
grep -x -F -f "$runs/then.rows" "$runs/now.rows" | grep -E -- "$filter" >"$runs/rows" || true
count=$(wc -l <"$runs/rows")
if [ "$count" -eq 0 ]; then
    echo "$0: the two benchmarks share no row that the filter picks" >&2
    exit 1
fi
echo "Timing $count rows, $rounds rounds, on processor $cpu" >&2

run_row() {
    local side=$1 bench=$2 row=$3 number=$4 round=$5
    local pattern
    pattern=$(printf '%s' "$row" | sed 's/[][\.*^$()+?{}|]/\\&/g')
    taskset -c "$cpu" "$bench" "--benchmark_filter=^$pattern(/|\$)" \
        "--benchmark_out=$runs/$side.$number.$round.json" --benchmark_out_format=json >/dev/null
}
for ((round = 1; round <= rounds; ++round)); do
    number=0
    while read -r row; do
        number=$((number + 1))
        if (((number + round) % 2 == 0)); then
            run_row then "$then_bench" "$row" "$number" "$round"
            run_row now "$now_bench" "$row" "$number" "$round"
        else
            run_row now "$now_bench" "$row" "$number" "$round"
            run_row then "$then_bench" "$row" "$number" "$round"
        fi
    done <"$runs/rows"
    echo "Round $round of $rounds done" >&2
done

/usr/bin/python3 - "$runs" "$short" <<'TABLE'
import glob, json, math, os, sys

runs, short = sys.argv[1], sys.argv[2]
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
rows = [line.rstrip("\n") for line in open(os.path.join(runs, "rows"))]
fastest = {"then": {}, "now": {}}
for path in glob.glob(os.path.join(runs, "*.json")):
    side, number = os.path.basename(path).split(".")[:2]
    row = rows[int(number) - 1]
    if os.path.getsize(path) == 0:
        continue
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred") or run.get("skipped"):
            continue
        ms = run["real_time"] * to_ms[run["time_unit"]]
        fastest[side][row] = min(ms, fastest[side].get(row, math.inf))

print("milliseconds a search, fastest of the repetitions; now: this working tree")
print(f"{'row':44} {short:>12} {'now':>12} {'now/then':>9}")
ratios = {}
for row in rows:
    then, now = fastest["then"].get(row), fastest["now"].get(row)
    cells = [f"{t:12.3f}" if t is not None else f"{'-':>12}" for t in (then, now)]
    ratio = now / then if then and now else None
    print(f"{row:44} {cells[0]} {cells[1]} {ratio:9.3f}" if ratio else f"{row:44} {cells[0]} {cells[1]} {'-':>9}")
    if ratio:
        ratios.setdefault(row.split("/")[0], []).append(ratio)
print()
print("geometric mean of now/then over the rows of each contender")
for contender, values in ratios.items():
    mean = math.exp(sum(math.log(v) for v in values) / len(values))
    print(f"{contender:44} {mean:9.3f} over {len(values)} rows")
TABLE
