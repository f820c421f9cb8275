#!/usr/bin/env bash
# Set up, build and run every test once (under a virtual display, so the render tests run
# too). With "asan" as the first argument the sanitizer build is used instead. A second
# argument N runs every test N times and fails on the first failing run, to show that the
# suite is stable; no failing test is ever retried. Under the sanitizers the thirteen- and
# forty-run play-throughs are left out: the release run plays them, and the three-run
# play-through and every level's own test still run sanitized.
#
#   scripts/test.sh [release|asan] [N]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
rounds="${2:-1}"
scripts/setup.sh "$preset"
jobs="$(nproc)"
repeat=()
((rounds > 1)) && repeat=(--repeat "until-fail:$rounds")
skip=()
[[ "$preset" == asan ]] && skip=(--exclude-regex 'AutoPlayAppTest\.(ThirteenRuns|FortyRuns)')
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" "${repeat[@]}" "${skip[@]}"
