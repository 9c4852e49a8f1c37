#!/usr/bin/env bash
# Builds the libFuzzer harnesses (cmake --preset fuzz, clang) and runs every
# one of them at the same time for SECONDS each (default 20), starting from
# its seeds. A finding (a crash, a leak, a sanitizer report, a broken
# expectation, an input that runs past the time limit) fails the run and
# names the input libFuzzer kept for it; replay it with
# build/fuzz/tests/fuzz/<harness> <input>.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d /tmp/zyr-fuzz.XXXXXX)
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
pids=()
names=()
for program in build/fuzz/tests/fuzz/*Fuzz; do
    name=$(basename "$program")
    mkdir -p "$work/$name/corpus"
    # New inputs go to the work folder; the seeds are only read.
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$name/" "$work/$name/corpus" "tests/fuzz/seeds/$name" >"$work/$name/log" 2>&1 &
    pids+=($!)
    names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        echo "$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" | grep -o '[0-9]*$') runs, no finding"
    else
        failed=1
        echo "$name: FINDING"
        tail -n 40 "$work/$name/log"
        for input in "$work/$name"/crash-* "$work/$name"/leak-* "$work/$name"/timeout-* "$work/$name"/oom-*; do
            [ -e "$input" ] && echo "$name: input $input"
        done
    fi
done
if ((failed)); then
    echo "fuzzing found faults; the logs and inputs are in $work"
    exit 1
fi
rm -rf "$work"
