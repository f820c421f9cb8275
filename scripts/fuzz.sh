#!/usr/bin/env bash
# Builds the libFuzzer targets (on instrumented engine and game libraries, in the sanitizer
# tree build/asan that the sanitizer tests use too) with clang and runs
# each for SECONDS (default 60) from its seed corpus in fuzz/corpus/<target>/, with its
# dictionary fuzz/<target>.dict when there is one. New inputs and crash files go to a scratch
# folder, never into the repository. Prints each target's final coverage; exits non-zero when
# a target found something, after running the others.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/setup.sh fuzz

targets=("$@")
if ((${#targets[@]} == 0)); then
  for bin in build/asan/fuzz/*Fuzz; do
    targets+=("$(basename "$bin")")
  done
fi

scratch="$(mktemp -d -t tallowgate-fuzz-XXXXXX)"
echo "fuzz scratch folder: $scratch"
summary=()
failed=()
for name in "${targets[@]}"; do
  bin="build/asan/fuzz/$name"
  [ -x "$bin" ] || { echo "fuzz.sh: no fuzz target $bin" >&2; exit 2; }
  mkdir -p "$scratch/$name/new" "$scratch/$name/artifacts"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/$name/artifacts/")
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  log="$scratch/$name/fuzz.log"
  echo "fuzzing $name for $seconds s (log: $log)"
  status=0
  "$bin" "${args[@]}" "$scratch/$name/new" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  # libFuzzer's last status line carries the final edge and feature counts.
  final="$(grep -E '^#[0-9]+[[:space:]]+(DONE|NEW|REDUCE|pulse|INITED)' "$log" | tail -n 1 || true)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  line="$name: $(grep -o 'cov: [0-9]* ft: [0-9]*' <<<"$final" || echo 'no coverage line') exec/s: ${rate:-?}"
  if ((status != 0)); then
    line+="  FOUND A PROBLEM (exit $status), inputs in $scratch/$name/artifacts/"
    failed+=("$name")
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|TemplateFuzz:|    #[0-9]+ )' "$log" | head -n 30 >&2 || true
  fi
  echo "$line"
  summary+=("$line")
done

echo "final coverage after $seconds s per target:"
printf '  %s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "fuzz.sh: ${failed[*]} found problems; the logs and inputs are in $scratch" >&2
  exit 1
fi
