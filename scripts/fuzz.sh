#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) from its
# seed corpus in fuzz/corpus/<target>/. New inputs go to a scratch folder, not the repo.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup.sh fuzz
for bin in build/fuzz/fuzz/*Fuzz; do
  name="$(basename "$bin")"
  scratch="$(mktemp -d)"
  echo "fuzzing $name for $seconds s"
  "$bin" -max_total_time="$seconds" -print_final_stats=1 "$scratch" "fuzz/corpus/$name"
done
