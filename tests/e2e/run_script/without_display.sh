#!/usr/bin/env bash
# Runs scripts/run.sh with no display in its environment: it must fail fast (before building or
# installing anything) with a message that names --headless and xvfb-run.
set -uo pipefail
run_sh="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash "$run_sh" 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "run.sh ended with $status, expected 2; it said: $output"
for needle in "no display" "--headless" "xvfb-run"; do
  grep -q -- "$needle" <<<"$output" || fail "the message lacks \"$needle\": $output"
done
grep -q "install-deps\|Building\|cmake" <<<"$output" && fail "it went on to build: $output"
echo "PASS"
