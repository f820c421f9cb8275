#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing (through sudo unless root), with
# one line naming them; nothing when all are there.
#
#   scripts/apt-install.sh WHO PACKAGE...     (WHO starts the line: "setup", "web-deps", ...)
set -euo pipefail
who="$1"
shift
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "$who: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
