#!/usr/bin/env bash
# Start-up benchmark: the program against a bare Qt main window, each timed from process start
# to its first frame, under Xvfb. The two run in turn (one warm-up each, then RUNS pairs,
# default 11); prints both medians and the ratio program / bare.
# With --instructions it instead counts the instructions each executes under valgrind's callgrind
# (one run each), which depends far less on the machine than the time; prints both totals and the ratio.
# BUILD_DIR picks the build folder (default build-bench).
set -euo pipefail

if [ "${1:-}" = "--count" ]; then
    # Inside xvfb-run: $2 the program, $3 the bare window, $4 the folder for callgrind's output.
    count_run() {
        local out="$3/$2.callgrind"
        for _ in 1 2 3; do
            rm -f "$out"
            if valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >/dev/null 2>"$3/$2.log" </dev/null; then
                awk '/^(summary|totals):/ { print $2; exit }' "$out"
                return 0
            fi
        done
        echo "$1 failed three times under callgrind:" >&2
        cat "$3/$2.log" >&2
        exit 1
    }
    program=$(count_run "$2" program "$4")
    bare=$(count_run "$3" bare "$4")
    awk -v p="$program" -v b="$bare" 'BEGIN {
        printf "instructions: program %d (%.0f million), bare %d (%.0f million), ratio %.2f\n",
            p, p / 1e6, b, b / 1e6, p / b }'
    exit 0
fi

if [ "${1:-}" = "--runs" ]; then
    # Inside xvfb-run: $2 the program, $3 the bare window, $4 the number of pairs.
    # A run that fails (a busy machine sometimes refuses the display connection) is run again.
    time_run() {
        local start end
        for _ in 1 2 3; do
            start=$EPOCHREALTIME
            if "$1" >/dev/null 2>&1 </dev/null; then
                end=$EPOCHREALTIME
                awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
                return 0
            fi
        done
        echo "$1 failed three times" >&2
        exit 1
    }
    median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    time_run "$2" >/dev/null
    time_run "$3" >/dev/null
    program_times=()
    bare_times=()
    for _ in $(seq "$4"); do
        program_times+=("$(time_run "$2")")
        bare_times+=("$(time_run "$3")")
    done
    program=$(printf '%s\n' "${program_times[@]}" | median)
    bare=$(printf '%s\n' "${bare_times[@]}" | median)
    echo "program runs (s): ${program_times[*]}"
    echo "bare runs (s):    ${bare_times[*]}"
    awk -v p="$program" -v b="$bare" 'BEGIN { printf "median program %.3f s, bare %.3f s, ratio %.2f\n", p, b, p / b }'
    exit 0
fi

cd "$(dirname "$0")/.."
root=$PWD
build="${BUILD_DIR:-build-bench}"
runs="${RUNS:-11}"
mode=--runs
[ "${1:-}" = "--instructions" ] && mode=--instructions
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: bash scripts/install-deps.sh test" >&2
    exit 1
fi
if [ "$mode" = --instructions ] && ! command -v valgrind >/dev/null; then
    echo "valgrind is missing: apt-get install valgrind" >&2
    exit 1
fi
cmake -S . -B "$build" -DKEMR_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_startup bench_startup_bare >/dev/null
program="$root/$build/bench/bench_startup"
bare="$root/$build/bench/bench_startup_bare"
case "$build" in /*) program="$build/bench/bench_startup"; bare="$build/bench/bench_startup_bare" ;; esac

# The program writes its log, language file and settings in a scratch folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
if [ "$mode" = --instructions ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" bash "$root/scripts/bench-startup.sh" --count "$program" "$bare" "$work"
else
    xvfb-run -a -s "-screen 0 1920x1080x24" bash "$root/scripts/bench-startup.sh" --runs "$program" "$bare" "$runs"
fi
