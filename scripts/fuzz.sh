#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for a bounded time on a
# copy of its seed corpus (tests/fuzz/corpus/<target>). Fails when any target finds a crash, and
# says where the crashing inputs are.
#   bash scripts/fuzz.sh                       every target, FUZZ_SECONDS (default 15) each
#   bash scripts/fuzz.sh tables template       only these targets
#   FUZZ_SECONDS=300 bash scripts/fuzz.sh bundle
# Targets run side by side, FUZZ_JOBS (default: the number of cores) at a time. To replay one
# input with the engine's log on stderr: KIDS_FUZZ_LOG=1 build/fuzz/tests/fuzz/fuzz_<target> FILE
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-15}"
jobs="${FUZZ_JOBS:-$(nproc)}"
all_targets=(version_file tables storage template bundle bundle_members input_script prefs swap_journal)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all_targets[@]}"); fi

cmake -S "$root" -B "$build" -G Ninja -DKIDS_FUZZ=ON -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target fuzz_all -j "$jobs"

bin="$build/tests/fuzz"
run="$build/fuzz-run"
rm -rf "$run"
mkdir -p "$run"
for target in "${targets[@]}"; do
    if [ ! -x "$bin/fuzz_$target" ]; then
        echo "fuzz: no target '$target' (known: ${all_targets[*]})" >&2
        exit 2
    fi
    mkdir -p "$run/$target/corpus" "$run/$target/crashes"
    if [ -d "$root/tests/fuzz/corpus/$target" ]; then
        cp -r "$root/tests/fuzz/corpus/$target/." "$run/$target/corpus/"
    fi
done
# The bundle seeds are binary, so they are written now rather than kept in git.
if [ -d "$run/bundle" ] || [ -d "$run/bundle_members" ]; then
    "$bin/fuzz_make_bundle_seed" "$run/bundle/corpus" "$run/bundle_members/corpus"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
fuzz_one() {
    local target="$1"
    local dict="$root/tests/fuzz/dicts/${target%_members}.dict"
    local options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
        -artifact_prefix="$run/$target/crashes/")
    if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
    set +e
    (cd "$run/$target" && "$bin/fuzz_$target" "${options[@]}" corpus >"$run/$target/log.txt" 2>&1)
    echo $? >"$run/$target/rc"
}

echo "fuzz: ${targets[*]} for ${seconds}s each, $jobs at a time; logs in $run/<target>/log.txt"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    fuzz_one "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    rc="$(cat "$run/$target/rc")"
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/$target/log.txt" | grep -o '[0-9]*$' || true)"
    if [ "$rc" = 0 ]; then
        echo "fuzz: $target ok (${runs:-?} runs)"
        continue
    fi
    failed=1
    echo "fuzz: $target FAILED (exit $rc); the report:" >&2
    grep -a -m1 -A30 -E '==ERROR|runtime error|fuzz invariant|ERROR: libFuzzer|ALARM|out-of-memory' \
        "$run/$target/log.txt" >&2 || tail -40 "$run/$target/log.txt" >&2
    for crash in "$run/$target/crashes"/*; do
        [ -e "$crash" ] && echo "fuzz: crashing input: $crash" >&2
    done
done
if [ "$failed" != 0 ]; then
    echo "fuzz: replay one with: $bin/fuzz_<target> <crashing input>; keep it as a case in tests/fuzz/regressions/<target>/" >&2
    exit 1
fi
echo "fuzz: no crashes"
