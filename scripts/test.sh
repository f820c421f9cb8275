#!/usr/bin/env bash
# Set up, build and run every test once (under a virtual display, so the render tests run
# too). With "asan" as the first argument the sanitizer build is used instead. A second
# argument N runs every test N times and fails on the first failing run, to show that the
# suite is stable; no failing test is ever retried. Under the sanitizers a few long whole-game
# runs are left out, which the release run plays and whose code other tests still run
# sanitized: the thirteen- and forty-run play-throughs (the three-run one and every level's own
# test stay), the replays of whole runs (the replay file's own tests stay), the eight guns'
# framing (the new player's workshop stays), the window with a sound device (the sound's own
# tests stay) and the content check of fourteen broken copies (the other content checks stay).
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
[[ "$preset" == asan ]] && skip=(--exclude-regex
  'AutoPlayAppTest\.(ThirteenRuns|FortyRuns)|ReplayAppTest\.(ASeededGame|APlayThrough)|WorkshopFraming\.|SoundApp\.AWindowWithADevice|ContentCheck\.NamesEachThingTheCodeUses')
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" "${repeat[@]}" "${skip[@]}"
