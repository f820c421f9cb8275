#!/usr/bin/env bash
# Soak test: N seeded autoplay runs in one headless game, the log read as it comes and the
# resident memory sampled after each run (see scripts/soak.py for the options).
#
#   scripts/soak.sh N [--seed S]
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 1)); then
  echo "usage: scripts/soak.sh N [--seed S] [--warm-up K]" >&2
  exit 2
fi
[[ -x build/release/app/tallowgate ]] || scripts/setup.sh release
exec python3 scripts/soak.py "$@"
