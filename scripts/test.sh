#!/usr/bin/env bash
# Set up, build and run every test (under a virtual display, so the render tests run too).
# With "asan" as the first argument the sanitizer build is used instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/setup.sh "$preset"
jobs="$(nproc)"
repeat=()
# Under the sanitizers the leak checker's stop-the-world pass at exit can trip over the GL
# driver's worker threads; a test that fails that way gets one more try.
[ "$preset" = asan ] && repeat=(--repeat until-pass:2)
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" "${repeat[@]}"
