#!/usr/bin/env bash
# The browser test: builds the browser build (and the desktop one beside it), serves it on
# 127.0.0.1 and plays it in headless Chromium (WebGL 2 on SwiftShader):
#   no-webgl2   a browser without WebGL 2 gets a plain sentence, not a blank canvas
#   refused-args  a flag with no place on a page (?args=--decode-save) gets one too
#   crash       so does a game that stops on an error (its .wasm never arrives)
#   workshop    the workshop at a fixed frame, against the desktop build's under Xvfb
#   bot-run     the bot plays one seeded run: the console has no error, the log reaches the
#               run's end, the saves written in the browser decode with the desktop
#               --decode-save, and a frame of the run matches the desktop build's
#   reload      the same browser profile again: the saves survived, with the same money and level
# and prints how long each step took, the wasm and data sizes (gzip -9 too), the time to first
# frame and the run scene's frame time. Screenshots, logs and saves stay in the output folder.
# Exits non-zero naming the step that failed.
#
# Usage: scripts/web-test.sh [--out DIR] [--jobs N]     (default: build/web-test, 3 jobs)
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/web-test
jobs=3
while (($#)); do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "web-test: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

# The frames compared with the desktop build's, and how far the pictures may differ:
# SwiftShader and Mesa's llvmpipe rasterise, blend and filter a little differently.
readonly k_WorkshopFrame=90
readonly k_RunFrame=420
readonly k_Seed=7
readonly k_MaxMeanDifference=1.5
readonly k_MaxDifferingShare=0.005
# The page's size: the desktop window's size in the game's settings, so both draw the same pixels.
read -r k_Width k_Height < <(python3 -c 'import json, sys
window = json.load(open(sys.argv[1]))["Window"]
print(window["Width"], window["Height"])' assets/config/Settings.json) ||
  { echo "web-test: assets/config/Settings.json gives no Window Width and Height" >&2; exit 1; }
readonly k_Width k_Height

script_start=$SECONDS
current_step="setup"
server_pid=""
browser_pid=""
summary=()

cleanup() {
  local rc=$?
  if [ -n "$browser_pid" ]; then
    kill -KILL "$browser_pid" 2>/dev/null || true
  fi
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if ((rc != 0)); then
    echo "web-test: FAILED in step '$current_step' (exit $rc); its files: $out" >&2
  fi
}
trap cleanup EXIT

fail() {
  echo "web-test: [$current_step] $*" >&2
  exit 1
}

step() {
  current_step="$1"
  shift
  local began=$SECONDS
  echo "web-test: [$current_step] ..."
  "$@"
  echo "web-test: [$current_step] passed in $((SECONDS - began)) s"
  summary+=("$(printf '%-12s %4d s' "$current_step" $((SECONDS - began)))")
}

# --- building ---------------------------------------------------------------------------------
install_tools() {
  scripts/apt-install.sh web-test chromium xvfb xauth python3 gzip
  chromium --version 2>/dev/null | grep -v '^\s*$' | tail -n1
}

build_web() {
  scripts/web-deps.sh --jobs "$jobs" | sed 's/^/  /'
  cmake --preset web >"$out/cmake-web.log" 2>&1 || { tail -n 30 "$out/cmake-web.log" >&2; fail "cmake --preset web failed"; }
  cmake --build --preset web -j "$jobs" | tail -n 3
  local f
  for f in tallowgate.html tallowgate.js tallowgate.wasm tallowgate.data page.js page.css; do
    [ -s "build/web/app/$f" ] || fail "the build left no build/web/app/$f"
  done
}

build_desktop() {
  [ -f build/release/build.ninja ] || cmake --preset release >"$out/cmake-release.log" 2>&1 ||
    { tail -n 30 "$out/cmake-release.log" >&2; fail "cmake --preset release failed"; }
  cmake --build --preset release -j "$jobs" --target tallowgate | tail -n 2
}

sizes() {
  local f bytes packed
  : >"$out/sizes.txt"
  for f in tallowgate.wasm tallowgate.data tallowgate.js; do
    bytes=$(stat -c %s "build/web/app/$f")
    packed=$(gzip -9 -c "build/web/app/$f" | wc -c)
    awk -v f="$f" -v b="$bytes" -v p="$packed" 'BEGIN {
      printf "web-test: %-16s %9d bytes (%.2f MiB), %9d with gzip -9 (%.2f MiB)\n", f, b, b / 1048576, p, p / 1048576 }' |
      tee -a "$out/sizes.txt"
  done
}

# --- the server and the browser -----------------------------------------------------------------
port=""
start_server() {
  rm -f "$out/port"
  python3 scripts/webtest.py serve build/web/app "$out/uploads" "$out/port" 2>"$out/server.log" &
  server_pid=$!
  local i
  for i in $(seq 50); do
    [ -s "$out/port" ] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$out/server.log" >&2; fail "the server did not start"; }
    sleep 0.1
  done
  [ -s "$out/port" ] || fail "the server named no port within 5 s"
  port="$(cat "$out/port")"
  echo "web-test: serving build/web/app on http://127.0.0.1:$port/ (uploads into $out/uploads)"
}

# The page shows the game at the desktop window's size (?size=); the browser's window is made
# larger, as headless Chromium keeps a varying part of it for itself.
window_width=$((k_Width + 100))
window_height=$((k_Height + 300))

# browse NAME PROFILE QUERY LIMIT_S [chromium flags...]: opens the page (${page}, by default
# tallowgate.html) with ?upload=1&size=...&QUERY and waits until it has sent done.json; its
# uploads and the browser's log go to $out/NAME.
browse() {
  local name="$1" profile="$2" query="$3" limit="$4"
  shift 4
  local dir="$out/$name" began=$SECONDS
  rm -rf "$dir" "$out/uploads"
  mkdir -p "$dir" "$out/uploads"
  chromium --headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
    --no-first-run --no-default-browser-check --disable-background-timer-throttling \
    --disable-renderer-backgrounding --autoplay-policy=no-user-gesture-required --mute-audio \
    --window-size="$window_width,$window_height" --force-device-scale-factor=1 --enable-logging=stderr --v=0 \
    --user-data-dir="$profile" "$@" "http://127.0.0.1:$port/${page:-tallowgate.html}?upload=1&size=${k_Width}x${k_Height}&$query" \
    >"$dir/chromium.log" 2>&1 &
  browser_pid=$!
  while [ ! -f "$out/uploads/done.json" ]; do
    if ! kill -0 "$browser_pid" 2>/dev/null; then
      wait "$browser_pid" || true
      browser_pid=""
      tail -n 20 "$dir/chromium.log" >&2
      fail "Chromium ended before the page reported (its log: $dir/chromium.log)"
    fi
    if ((SECONDS - began >= limit)); then
      fail "the page did not report within $limit s; last: $(cat "$out/uploads/progress.txt" 2>/dev/null || echo nothing)"
    fi
    sleep 1
    if (((SECONDS - began) % 15 == 0)); then
      echo "web-test: [$current_step] $((SECONDS - began)) s: $(cut -c1-140 "$out/uploads/progress.txt" 2>/dev/null || echo loading)"
    fi
  done
  # Chromium closes its profile (IndexedDB with it) on SIGTERM; a hung one is killed after 20 s.
  kill -TERM "$browser_pid" 2>/dev/null || true
  local i
  for i in $(seq 200); do
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$browser_pid" 2>/dev/null || true
  wait "$browser_pid" 2>/dev/null || true
  browser_pid=""
  cp -r "$out/uploads/." "$dir/"
  echo "web-test: [$current_step] the page reported after $((SECONDS - began)) s: $(cat "$dir/done.json")"
}

page_field() {  # page_field NAME FIELD: a field of NAME's page.json
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$out/$1/page.json" "$2"
}

# The page's console and the game's log hold no error: a script error, a failed load, an
# error or critical line from the game, or an abort.
check_no_errors() {
  local dir="$out/$1" bad
  bad="$(grep -E ':CONSOLE.*(Uncaught|Error|error|GL_INVALID|CONTEXT_LOST)' "$dir/chromium.log" |
    grep -v -E ':CONSOLE[^"]*"\[[0-9:.]+\] \[(trace|debug|info|warning)\] ' || true)"
  bad+="$(grep -E '\] \[(error|critical)\] |^[0-9.]+ f[0-9]+ page (error|console error|unhandled|aborted)' "$dir/log.txt" || true)"
  if [ -n "$bad" ]; then
    echo "$bad" | head -n 20 >&2
    fail "the page's console or the game's log has error lines ($dir/chromium.log, $dir/log.txt)"
  fi
}

expect_exit_ok() {
  local code
  code="$(page_field "$1" exitCode)"
  [ "$code" = "0" ] || { tail -n 20 "$out/$1/log.txt" >&2; fail "the game ended with exit code $code ($out/$1/log.txt)"; }
}

# desktop NAME ARGS...: the desktop build at the same size under Xvfb, from a fresh data folder.
desktop() {
  local name="$1"
  shift
  local dir="$out/$name"
  rm -rf "$dir/desktop-data"
  mkdir -p "$dir"
  xvfb-run -a -s "-screen 0 1280x1024x24" build/release/app/tallowgate --data-dir "$dir/desktop-data" "$@" \
    >"$dir/desktop.log" 2>&1 || { tail -n 20 "$dir/desktop.log" >&2; fail "the desktop build failed ($dir/desktop.log)"; }
}

# --- the steps ------------------------------------------------------------------------------------
no_webgl2() {
  browse no-webgl2 "$out/profile-no-webgl2" "args=--frames+1" 60 --disable-webgl2
  grep -q 'message: Tallowgate draws its world with WebGL 2' "$out/no-webgl2/log.txt" ||
    fail "the page without WebGL 2 showed no message ($out/no-webgl2/log.txt)"
  if grep -q 'GET /tallowgate\.\(js\|wasm\|data\)' "$out/server.log"; then
    fail "the page without WebGL 2 still loaded the game"
  fi
  echo "web-test: [$current_step] the page says: $(grep -o 'message: .*' "$out/no-webgl2/log.txt" | cut -c10-)"
}

# A flag that has no place on a page is refused with a sentence naming it, before any download.
refused_args() {
  browse refused-args "$out/profile-refused-args" "args=--autoplay+--decode-save+/save/x" 60
  grep -q 'message: The address asks the game for "--decode-save"' "$out/refused-args/log.txt" ||
    fail "the page did not refuse --decode-save with a sentence naming it ($out/refused-args/log.txt)"
  echo "web-test: [$current_step] the page says: $(grep -o 'message: .*' "$out/refused-args/log.txt" | cut -c10-)"
}

# A game that stops on an error while it starts (here its .wasm never arrives) leaves a sentence
# on the page, not a blank canvas.
crash() {
  page=no-wasm/tallowgate.html browse crash "$out/profile-crash" "args=--frames+1" 120
  grep -q ' page aborted: ' "$out/crash/log.txt" || fail "the page heard of no abort ($out/crash/log.txt)"
  grep -q 'message: The game stopped on an error' "$out/crash/log.txt" ||
    fail "the page showed no message for the abort ($out/crash/log.txt)"
  echo "web-test: [$current_step] $(grep -m1 -o 'aborted: .*' "$out/crash/log.txt" | cut -c1-120)"
  echo "web-test: [$current_step] the page says: $(grep -o 'message: .*' "$out/crash/log.txt" | cut -c10-)"
}

compare_frames() {
  local name="$1"
  [ -s "$out/$name/screenshot.png" ] || fail "the page sent no screenshot ($out/$name/log.txt)"
  mv "$out/$name/screenshot.png" "$out/$name/web.png"
  if ! python3 scripts/webtest.py compare "$out/$name/web.png" "$out/$name/desktop.png" "$out/$name/difference.png" \
    "$k_MaxMeanDifference" "$k_MaxDifferingShare" | tee "$out/$name/compare.txt"; then
    fail "the browser's frame differs from the desktop's (see $out/$name/)"
  fi
}

workshop() {
  browse workshop "$out/profile-workshop" "args=--frames+$k_WorkshopFrame+--screenshot+/tmp/shot.png" 180
  expect_exit_ok workshop
  desktop workshop --frames "$k_WorkshopFrame" --screenshot "$out/workshop/desktop.png"
  compare_frames workshop
}

# Decodes every save file the page sent (the *SaveData.json files) with the desktop build.
decode_saves() {
  local dir="$out/$1" file count=0
  for file in "$dir"/save/*SaveData.json; do
    [ -f "$file" ] || continue
    build/release/app/tallowgate --decode-save "$file" >"$file.decoded" 2>"$file.decode-errors" ||
      { cat "$file.decode-errors" >&2; fail "the desktop build cannot decode the browser's $(basename "$file")"; }
    count=$((count + 1))
  done
  ((count > 0)) || fail "the page sent no save files ($dir/log.txt)"
  echo "web-test: [$current_step] $count save files decode with the desktop --decode-save: $(cd "$dir/save" && ls -- *.decoded | sed 's/\.decoded$//' | tr '\n' ' ')"
}

player_progress() {  # "money M level L" from NAME's decoded player save
  python3 - "$out/$1/save/PlayerSaveData.json.decoded" <<'EOF'
import json, sys
try:
    save = json.load(open(sys.argv[1]))
    print(f"money {save['Money']} level {save['GameLevel']}")
except (OSError, ValueError, KeyError) as e:
    print(f"none ({sys.argv[1]}: {e!r})")
EOF
}

first_progress=""
# The bot's run also gives the run's frame to compare: the desktop build plays the same seed
# to the same frame.
bot_run() {
  browse bot-run "$out/profile-player" \
    "args=--autoplay+--runs+1+--seed+$k_Seed+--screenshot+/tmp/shot.png+--at-frame+$k_RunFrame" 900
  expect_exit_ok bot-run
  check_no_errors bot-run
  grep -E 'autoplay: run 1 \(.*\) claimed' "$out/bot-run/log.txt" | sed 's/^[^[]*/web-test: [bot-run] /' ||
    fail "the game's log does not reach the end of run 1 ($out/bot-run/log.txt)"
  decode_saves bot-run
  first_progress="$(player_progress bot-run)"
  echo "web-test: [$current_step] the player's save holds $first_progress"
  local played
  played="$(grep -o 'autoplay: 1 level played, money [0-9]*' "$out/bot-run/log.txt" | tail -n1 | grep -o '[0-9]*$' || true)"
  [ "${first_progress%% level*}" = "money $played" ] ||
    fail "the player's save ($first_progress) does not hold the money the bot ended with (${played:-none in the log})"
  if ! python3 scripts/webtest.py frames "$out/bot-run/page.json" "$out/bot-run/log.txt" | tee "$out/bot-run/frames.txt"; then
    fail "no run frame time"
  fi
  local began
  began="$(grep -m1 -E '^[0-9.]+ f[0-9]+ .*autoplay: run 1 starts' "$out/bot-run/log.txt" | awk '{ print substr($2, 2) }')"
  [ -n "$began" ] && ((began < k_RunFrame)) ||
    fail "the bot's run had not started by frame $k_RunFrame, the frame compared ($out/bot-run/log.txt)"
  echo "web-test: [$current_step] the run began after frame $began; frame $k_RunFrame is compared"
  desktop bot-run --autoplay --seed "$k_Seed" --frames "$k_RunFrame" --screenshot "$out/bot-run/desktop.png"
  compare_frames bot-run
}

reload() {
  browse reload "$out/profile-player" "args=--frames+30" 180
  expect_exit_ok reload
  check_no_errors reload
  grep -E 'saves read from IndexedDB: .*PlayerSaveData' "$out/reload/log.txt" | sed 's/^.*page /web-test: [reload] /' ||
    fail "the second start found no saves in IndexedDB ($out/reload/log.txt)"
  decode_saves reload
  local again
  again="$(player_progress reload)"
  echo "web-test: [$current_step] the second start's saves hold $again"
  [ "$again" = "$first_progress" ] || fail "the second start's saves ($again) are not the first's ($first_progress)"
}

mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out"/profile-*
step tools install_tools
step build-web build_web
step build-desktop build_desktop
step sizes sizes
start_server
step no-webgl2 no_webgl2
step refused-args refused_args
step crash crash
step workshop workshop
step bot-run bot_run
step reload reload

current_step="summary"
echo "web-test: all steps passed in $((SECONDS - script_start)) s; the files are in $out"
printf 'web-test:   %s\n' "${summary[@]}"
cat "$out/sizes.txt"
grep -h . "$out/workshop/compare.txt" "$out/bot-run/compare.txt" "$out/bot-run/frames.txt" | sed 's/^/web-test: /'
grep -h 'First frame shown' "$out/bot-run/log.txt" | sed 's/^.*\[info\] /web-test: the game: /'
