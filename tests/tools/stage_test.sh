#!/usr/bin/env bash
# tools/stage.sh: a stage's whole output goes to its log and one line to the terminal; a
# failing stage (a failing line inside a function included) ends the command with status 1
# and shows what failed from its log, with the log's path.
set -euo pipefail
lib="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME SCRIPT: runs SCRIPT after sourcing the library; its output in NAME.out/.err/.rc.
run() {
    set +e
    bash -c "set -euo pipefail; . '$lib'; $2" >"$1.out" 2>"$1.err"
    echo $? >"$1.rc"
    set -e
}
expect_rc() { [ "$(cat "$1.rc")" = "$2" ] || fail "$1: status $(cat "$1.rc"), not $2; stderr: $(cat "$1.err")"; }
expect_in() { grep -qE -- "$3" "$1.$2" || fail "$1: no /$3/ in its std$2: $(cat "$1.$2")"; }
expect_not_in() { ! grep -qE -- "$3" "$1.$2" || fail "$1: /$3/ in its std$2"; }

# A build: ninja's steps counted, the output only in the log.
run build 'ninja_like() { for i in 1 2 3; do echo "[$i/3] Building thing$i.o"; done; }
           stage build-x ninja_like'
expect_rc build 0
expect_in build out '^  build-x +passed +3 steps +[0-9.]+ s$'
[ "$(wc -l <build.out)" = 1 ] || fail "build: more than one line: $(cat build.out)"
expect_in build out '^  build-x'
grep -q '^\[3/3\] Building thing3.o$' build/logs/build-x.log || fail "build: the log lacks the output"

# ctest's count, the singular, and a count of another tool's own.
run counts 'stage many echo "100% tests passed, 0 tests failed out of 57"
            stage one echo "100% tests passed, 0 tests failed out of 1"
            stage own echo "lagovine-count: 12 pages"
            stages_passed test'
expect_rc counts 0
expect_in counts out '^  many +passed +57 tests '
expect_in counts out '^  one +passed +1 test '
expect_in counts out '^  own +passed +12 pages '
expect_in counts out '^lagovine: test passed: 3 stages in [0-9.]+ s$'

# A failing compile: what failed is shown from its first failure, not the log's end, and no
# later stage runs.
run build-fails 'broken() { for i in $(seq 100); do echo "[$i/300] ok$i.o"; done
                            echo "FAILED: engine/broken.o"; echo "broken.cpp:3:1: error: expected ;"
                            for i in $(seq 50); do echo "noise$i"; done; return 1; }
                 stage build-y broken; stage after echo never'
expect_rc build-fails 1
expect_in build-fails err '^  build-y +failed '
expect_in build-fails err '^FAILED: engine/broken.o$'
expect_in build-fails err 'error: expected ;'
expect_in build-fails err '^\(the whole log: build/logs/build-y.log\)$'
expect_in build-fails err 'stopped at build-y, the stage that failed \(0 passed before it\)'
expect_not_in build-fails err 'ok1\.o'
expect_not_in build-fails out 'never|after'

# A failing line in the middle of a function fails its stage (what follows it does not run).
run mid 'steps() { echo one; false; echo two; }; stage mid steps'
expect_rc mid 1
grep -qx two build/logs/mid.log && fail "mid: the function went on after its failing line"

# A failing ctest run: the failed test's output and ctest's list of failures.
run ctest-fails 'fake() { echo "1/3 Test #1: a ...   Passed"; echo "2/3 Test #2: b ...***Failed  0.1 sec"
                          echo "b.cpp:9: Failure: 2 != 3"; echo "3/3 Test #3: c ...   Passed"
                          echo "67% tests passed, 1 tests failed out of 3"
                          echo "The following tests FAILED:"; echo "	  2 - b (Failed)"; return 8; }
                 stage test-z fake'
expect_rc ctest-fails 1
expect_in ctest-fails err '^  test-z +failed +1 of 3 tests failed '
expect_in ctest-fails err 'b.cpp:9: Failure: 2 != 3'
expect_in ctest-fails err '2 - b \(Failed\)'
[ "$(grep -c 'The following tests FAILED' ctest-fails.err)" = 1 ] || fail "ctest-fails: the list of failures twice"

# A failure far above ctest's list of failures: both shown, the list after the failure.
run ctest-far 'fake() { echo "1/2 Test #1: a ...***Failed  0.1 sec"; seq 100
                        echo "50% tests passed, 1 tests failed out of 2"
                        echo "The following tests FAILED:"; echo "	  1 - a (Failed)"; return 8; }
               stage test-far fake'
expect_in ctest-far err '\*\*\*Failed'
expect_in ctest-far err '1 - a \(Failed\)'
expect_not_in ctest-far err '^60$'

# Quiet: nothing for a stage that passes, its failure all the same.
run quiet 'quiet=1; stage q echo fine; stage r false'
expect_rc quiet 1
[ ! -s quiet.out ] || fail "quiet: printed $(cat quiet.out)"
expect_in quiet err '^  r +failed '

if ((failures)); then exit 1; fi
echo "stage: all cases passed"
