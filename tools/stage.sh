# The quiet runs of ./lagovine, sourced by it (and by its test): every step of a command is a
# stage whose whole output goes to a log file, while the terminal gets one line per stage.
#
#   stage NAME COMMAND...   runs COMMAND (a program or a shell function) with its output in
#                           $logs/NAME.log, its progress on one updating line (ninja's [N/M],
#                           ctest's N/M Test), then one line: passed or failed, what it counted
#                           (ctest's tests, ninja's steps, or a "lagovine-count: N WHAT" line
#                           of its own), how long it took. A failed stage prints what failed
#                           from its log and the log's path, and exits with status 1.
#   stages_passed WHAT      the closing line: how many stages passed and the time they took.
#
# Set quiet=1 to keep passing stages silent (their failures still show, on standard error).

logs="${logs:-build/logs}"
quiet="${quiet:-0}"
stages_run=0
stages_started="$(date +%s%N)"

say() { echo "lagovine: $*"; }

# The status line that updates in place, on a terminal only; a log read later gets none of it.
if [ -t 1 ]; then
    status() { printf '\r\033[K%s' "$*"; }
    status_clear() { printf '\r\033[K'; }
else
    status() { :; }
    status_clear() { :; }
fi

# seconds_since NS: "0.3 s", "42 s", "6 min 02 s".
seconds_since() {
    awk -v ns="$(($(date +%s%N) - $1))" 'BEGIN {
        s = ns / 1e9
        if (s < 10) printf("%.1f s", s)
        else if (s < 600) printf("%.0f s", s)
        else printf("%d min %02d s", s / 60, s % 60) }'
}

# show_failure LOG: the part of LOG that says what failed, then where the whole of it is: from
# a build's or ctest's first failure when there is one (a parallel run goes on printing passes
# after it) with ctest's list of the failed tests, else the log's end.
show_failure() {
    local log="$1" first list
    first="$(grep -n -m1 -E '^FAILED: |\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout|Subprocess aborted|^E: ' "$log" | cut -d: -f1 || true)"
    if [ -n "$first" ]; then
        sed -n "${first},$((first + 39))p" "$log"
        list="$(grep -n -m1 '^The following tests FAILED:' "$log" | cut -d: -f1 || true)"
        if [ -n "$list" ] && ((list > first + 39)); then
            echo "..."
            sed -n "${list},\$p" "$log" | head -n 20
        fi
    else
        tail -n 30 "$log"
    fi
    echo "(the whole log: $log)"
}

# count_of LOG: what a stage's log says it counted.
count_of() {
    local log="$1" line
    if line="$(grep -E 'tests (passed|failed), [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)" && [ -n "$line" ]; then
        local failed total
        failed="$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")"
        total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
        if [ "$failed" != 0 ]; then echo "$failed of $total tests failed"
        elif [ "$total" = 1 ]; then echo "1 test"
        else echo "$total tests"; fi
    elif line="$(grep -E '^lagovine-count: ' "$log" | tail -n 1)" && [ -n "$line" ]; then
        echo "${line#lagovine-count: }"
    elif line="$(grep -oE '^build_assets: [0-9]+ assets' "$log" | tail -n 1)" && [ -n "$line" ]; then
        echo "${line#build_assets: }"
    elif grep -q 'no work to do' "$log"; then
        echo "up to date"
    elif line="$(grep -oE '^\[[0-9]+/[0-9]+\]' "$log" | tail -n 1)" && [ -n "$line" ]; then
        line="${line#[}"
        echo "${line%%/*} steps"
    fi
}

stage() {
    local name="$1"; shift
    local log="$logs/$name.log" start rc line
    mkdir -p "$logs"
    start="$(date +%s%N)"
    ((quiet)) || status "  $name ..."
    # The output is read line by line for the progress line, and all of it kept in the log.
    set +e
    (set -e; "$@") 2>&1 | while IFS= read -r line; do
        printf '%s\n' "$line" >&3
        if [[ "$line" =~ ^\[([0-9]+/[0-9]+)\] || "$line" =~ ^\ *([0-9]+/[0-9]+)\ Test ]]; then
            ((quiet)) || status "  $name [${BASH_REMATCH[1]}]"
        fi
    done 3>"$log"
    rc="${PIPESTATUS[0]}"
    set -e
    ((quiet)) || status_clear
    local result=passed
    ((rc == 0)) || result=failed
    line="$(printf '  %-18s %-7s %-24s %10s' "$name" "$result" "$(count_of "$log")" "$(seconds_since "$start")")"
    if ((rc != 0)); then
        {
            echo "$line"
            show_failure "$log"
            say "stopped at $name, the stage that failed ($stages_run passed before it)"
        } >&2
        exit 1
    fi
    stages_run=$((stages_run + 1))
    ((quiet)) || echo "$line"
}

stages_passed() {
    say "$1 passed: $stages_run stages in $(seconds_since "$stages_started")"
}
