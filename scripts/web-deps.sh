#!/usr/bin/env bash
# Builds the libraries the browser build of Tallowgate links, for WebAssembly, into a prefix of
# their own: SDL2, FreeType, SDL2_ttf, Bullet's collision library and OpenSSL's libcrypto, from
# Debian's source packages of the same versions the desktop build uses, and the header-only
# libraries (GLM, nlohmann-json, stb, spdlog with fmt, CLI11) copied beside them.
#
# The prefix lives outside the build tree, named by the versions it holds, so a second run (and
# a fresh build tree) finds it ready:
#   ${TG_WEB_DEPS_ROOT:-${XDG_CACHE_HOME:-~/.cache}/tallowgate-web}/<versions>/
# The last line printed is that prefix; `cmake --preset web` looks for it through the link
#   ${TG_WEB_DEPS_ROOT}/current
#
# Usage: scripts/web-deps.sh [--jobs N]     (default: 3 jobs)
set -euo pipefail

jobs=3
while (($#)); do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "web-deps: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

root="${TG_WEB_DEPS_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/tallowgate-web}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
script_start=$SECONDS
current_step=""

step_begin() {
  current_step="$1"
  step_start=$SECONDS
  echo "web-deps: [$current_step] ..."
}
step_end() {
  echo "web-deps: [$current_step] done in $((SECONDS - step_start)) s"
  current_step=""
}
source_lists=()
remove_source_list() {
  if ((${#source_lists[@]})); then
    $sudo rm -f "${source_lists[@]}"
    source_lists=()
  fi
}
on_exit() {
  local rc=$?
  remove_source_list
  if ((rc != 0)); then
    echo "web-deps: FAILED in step '${current_step:-setup}' (exit $rc); its log: ${step_log:-none}" >&2
  fi
}
trap on_exit EXIT

# Runs a command with its output in the step's log, saying every 30 s that it still runs (a
# configure can take minutes); on failure the log's tail is shown.
run_logged() {
  "$@" >>"$step_log" 2>&1 &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    waited=$((waited + 1))
    if ((waited % 30 == 0)) && kill -0 "$pid" 2>/dev/null; then
      echo "web-deps: [$current_step] still running after $((SECONDS - step_start)) s: $(tail -n1 "$step_log" | cut -c1-100)"
    fi
  done
  if ! wait "$pid"; then
    echo "web-deps: [$current_step] command failed: $*" >&2
    tail -n 30 "$step_log" >&2
    return 1
  fi
}

# --- the compiler ---------------------------------------------------------------------------
step_begin "toolchain"
# The header-only libraries are copied from Debian's own packages.
"$(dirname "$0")/apt-install.sh" web-deps emscripten dpkg-dev xz-utils fonts-dejavu-core libglm-dev nlohmann-json3-dev libstb-dev libspdlog-dev libfmt-dev libcli11-dev
# Debian's emscripten ships its system libraries prebuilt (a frozen cache); its optimiser
# needs Debian's node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
em_version="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')"
[ -n "$em_version" ] || { echo "web-deps: cannot read emcc's version" >&2; exit 1; }
step_end

# --- which versions --------------------------------------------------------------------------
# Source package name, the binary package whose version names it.
sources=(libsdl2:libsdl2-dev freetype:libfreetype-dev libsdl2-ttf:libsdl2-ttf-dev bullet:libbullet-dev
         openssl:libssl-dev)
declare -A version
key="emsdk${em_version}"
policy="$(apt-cache policy "${sources[@]#*:}")"  # one call: each takes most of a second
for entry in "${sources[@]}"; do
  src="${entry%%:*}"
  bin="${entry#*:}"
  v="$(awk -v name="$bin:" '$1 == name { found = 1; next } found && $1 == "Candidate:" { print $2; exit }' <<<"$policy")"
  if [ -z "$v" ] || [ "$v" = "(none)" ]; then
    echo "web-deps: apt knows no version of $bin (run apt-get update?)" >&2
    exit 1
  fi
  version[$src]="$v"
  short="${v%%+*}"
  short="${short%%-*}"
  key+="-${src#lib}${short}"
done
prefix="$root/$key"
mkdir -p "$root" "$prefix/include" "$prefix/lib" "$root/logs"
echo "web-deps: prefix $prefix"

# --- the sources -----------------------------------------------------------------------------
# apt-get source needs deb-src lines for the mirrors the machine already uses (the same suites,
# so security updates come from where their binaries did); they are added for this run only and
# removed when the script ends.
add_source_list() {
  ((${#source_lists[@]} == 0)) || return 0
  local one_line deb822="" f
  one_line="$(sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list 2>/dev/null || true)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && deb822+="$(sed 's/^Types: deb$/Types: deb-src/' "$f")"$'\n\n'
  done
  if [ -n "$one_line" ]; then
    source_lists+=(/etc/apt/sources.list.d/tallowgate-web-src.list)
    printf '%s\n' "$one_line" | $sudo tee "${source_lists[-1]}" >/dev/null
  fi
  if [ -n "$deb822" ]; then
    source_lists+=(/etc/apt/sources.list.d/tallowgate-web-src.sources)
    printf '%s' "$deb822" | $sudo tee "${source_lists[-1]}" >/dev/null
  fi
  ((${#source_lists[@]})) || { echo "web-deps: no apt sources to take deb-src lines from" >&2; return 1; }
  echo "web-deps: fetching the source package lists"
  run_logged $sudo apt-get update -q
}

srcdir_of() { echo "$root/src/$1-${version[$1]}"; }

fetch_source() {
  local src="$1" dir
  dir="$(srcdir_of "$src")"
  [ -f "$dir/.unpacked" ] && return 0
  add_source_list
  rm -rf "$dir"
  mkdir -p "$dir"
  if ! (cd "$dir" && apt-get source -q --only-source "$src=${version[$src]}" >>"$step_log" 2>&1); then
    # A security update's Debian files can be missing from a mirror that has its upstream
    # tarball: that tarball is then built as it is, without Debian's patches.
    local orig
    orig="$(find "$dir" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n1)"
    if [ -z "$orig" ]; then
      echo "web-deps: [$current_step] apt-get source $src=${version[$src]} failed:" >&2
      tail -n 15 "$step_log" >&2
      return 1
    fi
    echo "web-deps: [$current_step] the mirror lacks Debian's files of $src ${version[$src]}; building its upstream source $(basename "$orig")"
    tar -xf "$orig" -C "$dir"
  fi
  # apt-get source unpacks into <name>-<upstream version>/ beside the downloaded files.
  local tree
  tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  [ -n "$tree" ] || { echo "web-deps: apt-get source $src left no source tree in $dir" >&2; return 1; }
  ln -sfn "$tree" "$dir/tree"
  touch "$dir/.unpacked"
}

# --- building --------------------------------------------------------------------------------
# A library counts as built when its stamp is in the prefix; its step is then skipped.
build_step() {
  local name="$1"
  shift
  if [ -f "$prefix/.built-$name" ]; then
    echo "web-deps: [$name] cached"
    return 0
  fi
  step_log="$root/logs/$name.log"
  : >"$step_log"
  step_begin "$name"
  "$@"
  touch "$prefix/.built-$name"
  rm -rf "${root:?}/build/$name"  # the prefix holds all that is used
  step_end
}

emcmake_build() {
  local name="$1" srctree="$2"
  shift 2
  local build="$root/build/$name"
  rm -rf "$build"
  run_logged emcmake cmake -S "$srctree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
}

build_sdl2() {
  fetch_source libsdl2
  emcmake_build sdl2 "$(srcdir_of libsdl2)/tree" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF
  run_logged cmake --build "$root/build/sdl2" -j "$jobs"
  run_logged cmake --install "$root/build/sdl2"
}

build_freetype() {
  fetch_source freetype
  emcmake_build freetype "$(srcdir_of freetype)/tree" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  run_logged cmake --build "$root/build/freetype" -j "$jobs"
  run_logged cmake --install "$root/build/freetype"
}

build_sdl2_ttf() {
  fetch_source libsdl2-ttf
  emcmake_build sdl2_ttf "$(srcdir_of libsdl2-ttf)/tree" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -Dfreetype_DIR="$prefix/lib/cmake/freetype"
  run_logged cmake --build "$root/build/sdl2_ttf" -j "$jobs"
  run_logged cmake --install "$root/build/sdl2_ttf"
}

# Only the collision library and its maths; the headers keep Bullet's own layout under
# include/bullet, as Debian installs them.
build_bullet() {
  fetch_source bullet
  local tree
  tree="$(srcdir_of bullet)/tree"
  emcmake_build bullet "$tree" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  run_logged cmake --build "$root/build/bullet" -j "$jobs" --target BulletCollision LinearMath
  mkdir -p "$prefix/include/bullet"
  (cd "$tree/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$root/build/bullet" \( -name 'libBulletCollision.a' -o -name 'libLinearMath.a' \) -exec cp {} "$prefix/lib/" \;
  [ -f "$prefix/lib/libBulletCollision.a" ] && [ -f "$prefix/lib/libLinearMath.a" ]
}

# libcrypto only (AES and Base64 for the save files): no assembly, threads, sockets or engines,
# so it compiles as plain C for a 32-bit target.
build_libcrypto() {
  fetch_source openssl
  local build="$root/build/libcrypto"
  rm -rf "$build"
  cp -a "$(srcdir_of openssl)/tree/." "$build"
  (cd "$build" &&
    run_logged env CROSS_COMPILE= CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads \
      no-shared no-dso no-engine no-sock no-afalgeng no-tests no-ui-console -static --prefix="$prefix" &&
    run_logged make -j "$jobs" build_generated libcrypto.a)
  cp "$build/libcrypto.a" "$prefix/lib/"
  mkdir -p "$prefix/include/openssl"
  cp "$build"/include/openssl/*.h "$prefix/include/openssl/"
}

# The header-only libraries, copied into the prefix's own include folder (the system include
# folder itself must not be on a wasm compile's path). spdlog then uses fmt header-only.
copy_headers() {
  local dir
  for dir in glm nlohmann stb spdlog fmt CLI; do
    [ -d "/usr/include/$dir" ] || { echo "web-deps: /usr/include/$dir is missing" >&2; return 1; }
    rm -rf "${prefix:?}/include/$dir"
    cp -a "/usr/include/$dir" "$prefix/include/$dir"
  done
}

# The sources first, one after another (apt is not to be run twice at once), then two lanes
# of builds side by side: SDL2's configure runs on one core for minutes, while Bullet and
# libcrypto can compile on the other.
fetch_missing_sources() {
  local pair
  for pair in sdl2:libsdl2 freetype:freetype sdl2_ttf:libsdl2-ttf bullet:bullet libcrypto:openssl; do
    [ -f "$prefix/.built-${pair%%:*}" ] || fetch_source "${pair#*:}"
  done
}
build_step headers copy_headers
step_log="$root/logs/sources.log"
: >"$step_log"
step_begin "sources"
fetch_missing_sources
remove_source_list
step_end

lane_pids=()
(build_step sdl2 build_sdl2 && build_step freetype build_freetype && build_step sdl2_ttf build_sdl2_ttf) &
lane_pids+=($!)
(build_step bullet build_bullet && build_step libcrypto build_libcrypto) &
lane_pids+=($!)
lanes_failed=0
for pid in "${lane_pids[@]}"; do
  wait "$pid" || lanes_failed=1
done
if ((lanes_failed)); then
  current_step="libraries"
  exit 1
fi

ln -sfn "$prefix" "$root/current"
echo "web-deps: ready in $((SECONDS - script_start)) s"
echo "$prefix"
