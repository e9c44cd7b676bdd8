#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS: fuzzes every target for SECONDS at once, each from its committed
# seeds and what earlier runs found, and says per target whether it broke.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"
seconds="$2"
mkdir -p "$build/logs" "$build/crashes"

targets=()
for seeds in "$here"/corpus/*/; do
    target="$(basename "$seeds")"
    [ -x "$build/$target" ] || continue
    targets+=("$target")
    mkdir -p "$build/corpus/$target"
    "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=3 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" \
        "$build/corpus/$target" "$seeds" >"$build/logs/$target.log" 2>&1 &
done
echo "fuzz: ${#targets[@]} targets for $seconds s each, logs in $build/logs"

# Each target's own log tells how it ended; the exit codes only confirm it.
wait_status=0
for job in $(jobs -p); do
    wait "$job" || wait_status=1
done
failed=0
for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    if grep -q "^Done" "$log"; then
        runs="$(grep -o '^Done [0-9]* runs' "$log" | grep -o '[0-9]*')"
        echo "fuzz: $target: $runs inputs, nothing broke"
    else
        failed=1
        echo "fuzz: $target BROKE:"
        grep -E "ERROR|broken promise|SUMMARY|written to" "$log" | sed 's/^/    /'
    fi
done
[ "$failed" -eq 0 ] && [ "$wait_status" -eq 0 ]
