#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS [--seed N] [TARGET...]: fuzzes the targets (all by default) for
# SECONDS at once, each from its committed seeds, the asset pack's own files of its kind and
# what earlier runs found, and says per target whether it broke. The asset pack is
# $LAGOVINE_ASSETS, or build/assets of this checkout; without one the committed seeds do.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"
seconds="$2"
shift 2
seed=()
if [ "${1:-}" = "--seed" ]; then
    seed=("-seed=$2")
    shift 2
fi
pack="${LAGOVINE_ASSETS:-$here/../build/assets}"
mkdir -p "$build/logs" "$build/crashes"

# Room for the largest real file of each kind (libFuzzer's default is 4 KB, smaller than most
# of the asset pack's pictures and node files, and than a store file after one playthrough).
max_len() {
    case "$1" in
        fuzz_png) echo 131072 ;;
        fuzz_node_file) echo 32768 ;;
        fuzz_store) echo 65536 ;;
        fuzz_particles) echo 16384 ;;
        *) echo 4096 ;;
    esac
}

# The asset pack's files that the target reads, copied flat into one folder of seeds.
pack_seeds() {
    local target="$1" dir="$build/pack/$1" pattern
    case "$target" in
        fuzz_png) pattern='*.png' ;;
        fuzz_node_file) pattern='*.csb' ;;
        fuzz_particles) pattern='*.plist' ;;
        *) return ;;
    esac
    [ -d "$pack" ] || return
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$pack" && find . -type f -name "$pattern" ! -name '*@[23]x.png' -print0) |
        while IFS= read -r -d '' f; do
            local name="${f#./}"
            cp "$pack/$name" "$dir/${name//\//_}"
        done
    # A 2x or 3x picture is its 1x one larger, in the same kind of file, unless it is big enough
    # to have its rows in bands. Each of those takes about a second here, so the smallest few
    # stand for them all: decoding every one took the seeds past the time the test allows.
    if [ "$target" = fuzz_png ]; then
        (cd "$pack" && grep -l -a lgBD -r --include='*@[23]x.png' . |
            xargs -r stat -c '%s %n' | sort -n | awk 'NR <= 16 { print $2 }') |
            while read -r name; do
                name="${name#./}"
                cp "$pack/$name" "$dir/${name//\//_}"
            done
    fi
    echo "$dir"
}

selected=("$@")
targets=()
for seeds in "$here"/corpus/*/; do
    target="$(basename "$seeds")"
    [ -x "$build/$target" ] || continue
    if ((${#selected[@]})) && [[ ! " ${selected[*]} " == *" $target "* ]]; then continue; fi
    targets+=("$target")
    mkdir -p "$build/corpus/$target"
    extra=()
    if dir="$(pack_seeds "$target")" && [ -n "$dir" ]; then extra=("$dir"); fi
    "$build/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 "${seed[@]}" \
        -artifact_prefix="$build/crashes/$target-" \
        "$build/corpus/$target" "$seeds" "${extra[@]}" >"$build/logs/$target.log" 2>&1 &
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
        seeded="$(grep -o 'INITED.*' "$log" | head -1)"
        echo "fuzz: $target: $runs inputs, nothing broke (${seeded:-no seeds})"
    else
        failed=1
        echo "fuzz: $target BROKE:"
        grep -E "ERROR|broken promise|SUMMARY|written to" "$log" | sed 's/^/    /'
    fi
done
((${#targets[@]})) && [ "$failed" -eq 0 ] && [ "$wait_status" -eq 0 ]
