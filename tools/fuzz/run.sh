#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them over their seed corpus.
#
#   tools/fuzz/run.sh [-b BUILD_DIR] [-t SECONDS | -r RUNS] [--build-only] [TARGET...]
#
# TARGET is PrefsFile, AdSettings, LevelMap, TileName or Wav (all when none is given). Each target
# runs for SECONDS (default 60) or for RUNS inputs; new inputs it finds go to BUILD_DIR/corpus,
# crashing inputs to BUILD_DIR/artifacts. The committed seeds stay as they are.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
limit="-max_total_time=60"
build_only=0
targets=""
while [ $# -gt 0 ]; do
    case "$1" in
        -b) build="$2"; shift 2 ;;
        -t) limit="-max_total_time=$2"; shift 2 ;;
        -r) limit="-runs=$2"; shift 2 ;;
        --build-only) build_only=1; shift ;;
        -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
        *) targets="$targets $1"; shift ;;
    esac
done
[ -n "$targets" ] || targets="PrefsFile AdSettings LevelMap TileName Wav"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed (Debian package clang)" >&2
    exit 1
fi

# Several runs may start at once (one per target): one build at a time.
mkdir -p "$build"
(
    flock 9
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root/tests/fuzz/standalone" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    fi
    cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
) 9>"$build/.lock"
[ "$build_only" = 0 ] || exit 0

status=0
for t in $targets; do
    bin="$build/fuzz_$t"
    seeds="$root/tests/fuzz/corpus/$t"
    work="$build/corpus/$t"
    mkdir -p "$work" "$build/artifacts"
    log="$build/fuzz_$t.log"
    if "$bin" "$limit" -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
        "$work" "$seeds" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $t: ${runs:-?} inputs, no finding"
    else
        status=1
        echo "fuzz $t: FINDING (log: $log)" >&2
        grep -E "ERROR|SUMMARY|Test unit written|runtime error" "$log" >&2 || tail -30 "$log" >&2
    fi
done
exit $status
