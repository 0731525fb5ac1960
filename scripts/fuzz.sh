#!/bin/sh
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each in
# turn for the given number of seconds (default 60), one at a time, at low
# priority, in one process each (no -jobs: libFuzzer would fork a worker
# logging into the current folder). Each starts from its seed corpus in fuzz/corpus/<target>; what
# it finds new goes to build-fuzz/fuzz/corpus/<target>, crashes to
# build-fuzz/fuzz/crash/<target>/. A summary line per target (executions,
# time) goes to build-fuzz/fuzz/summary.txt.
#   scripts/fuzz.sh [seconds] [target...]
set -e
cd "$(dirname "$0")/.."
./scripts/setup.sh fuzz
seconds=${1:-60}
[ $# -gt 0 ] && shift
if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUL_FUZZ=ON
fi
nice -n 15 cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets
out=build-fuzz/fuzz
targets="$*"
if [ -z "$targets" ]; then
    targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
fi
status=0
for t in $targets; do
    dict=""
    case $t in
        feed|store|columnset|mailfile) dict=-dict=fuzz/dict/xml.dict ;;
        webpage) dict=-dict=fuzz/dict/json.dict ;;
    esac
    # The time check needs inputs that can grow; the others stay small.
    maxlen=4096
    case $t in
        linear) maxlen=512 ;;
        feed|webpage|mailfile|store) maxlen=16384 ;;
    esac
    mkdir -p "$out/corpus/$t" "$out/crash/$t"
    echo "== $t ($seconds s)"
    log="$out/$t.log"
    if ! QT_QPA_PLATFORM=offscreen nice -n 15 "$out/fuzz_$t" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=$maxlen \
        -print_final_stats=1 -artifact_prefix="$out/crash/$t/" $dict \
        "$out/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
        echo "   FAILED: see $log"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    secs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$log" | tail -1)
    echo "   ${runs:-?} executions in ${secs:-$seconds} s"
    echo "$t ${runs:-?} ${secs:-$seconds} $(date -u +%FT%TZ)" >>"$out/summary.txt"
done
exit $status
