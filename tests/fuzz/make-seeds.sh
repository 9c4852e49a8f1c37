#!/usr/bin/env bash
# Rewrites the seeds in tests/fuzz/seeds/<harness>/: the seed writer
# (fuzz_seed_writer of the asan build) writes candidates made from the unit
# tests' byte vectors and texts and from the tests' BVLC-SC message builder,
# and libFuzzer's merge (the fuzz build) keeps for each harness those that add
# coverage. A candidate that a harness fails on is named, and left out.
# Named harnesses alone have their seeds rewritten; none named: all of them.
# Usage: tests/fuzz/make-seeds.sh [HARNESS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/zyr-seeds.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$root/build/asan/tests/fuzz/fuzz_seed_writer" "$root" "$work/candidates"
for candidates in "$work"/candidates/*/; do
    harness=$(basename "$candidates")
    if (($#)) && [[ " $* " != *" $harness "* ]]; then
        continue
    fi
    seeds=$root/tests/fuzz/seeds/$harness
    rm -rf "$seeds"
    mkdir -p "$seeds"
    "$root/build/fuzz/tests/fuzz/$harness" -merge=1 -timeout=10 "$seeds" "$candidates" >"$work/$harness.log" 2>&1 &
done
wait
for log in "$work"/*.log; do
    harness=$(basename "$log" .log)
    grep -o "MERGE-INNER: '[^']*' caused a failure" "$log" | sed "s|^|$harness: |" || true
    echo "$harness: $(find "$root/tests/fuzz/seeds/$harness" -type f | wc -l) seeds"
done
