#!/usr/bin/env bash
# Balance report: the autoplay bot plays RUNS runs headless for each seed (three games at once),
# and scripts/balance.py draws the money, the guns, the gun's stats and the levels from the logs
# into docs/balance-*.png and prints the figures behind them.
#
#   scripts/balance.sh [RUNS] [SEEDS...] [--out DIR] [--name PREFIX] [--keep-logs DIR] [...]
#
# Defaults: 60 runs, seeds 1 to 5. Options after the numbers go to balance.py (--help lists
# them). Needs Debian's python3-matplotlib.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=60
seeds=()
options=()
while (($#)); do
  case "$1" in
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --*) options=("$@"); break ;;  # the rest goes to balance.py as it is
    *)
      [[ $1 =~ ^[0-9]+$ ]] || { echo "balance: '$1': expected a whole number (runs, then seeds)" >&2; exit 2; }
      if [[ -z ${runs_given:-} ]]; then runs=$1; runs_given=1; else seeds+=("$1"); fi ;;
  esac
  shift
done
((${#seeds[@]})) || seeds=(1 2 3 4 5)

# Debian's python3 carries python3-matplotlib; another python3 first on the PATH may not.
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import matplotlib, numpy' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [[ -z $python ]]; then
  echo "balance: no python3 with matplotlib found; install it with: apt-get install python3-matplotlib" >&2
  exit 1
fi
[[ -x build/release/app/tallowgate ]] || scripts/setup.sh release
exec "$python" scripts/balance.py --runs "$runs" --seeds "${seeds[@]}" "${options[@]}"
