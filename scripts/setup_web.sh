#!/usr/bin/env bash
# The web build's toolchain and libraries, installed only where missing and cached.
#   setup_web.sh [DEPS_DIR]     (default build-web/deps)
#
# The toolchain (Emscripten, and Chromium for the browser tests) comes from Debian packages. The
# libraries the game links come from Debian's own source packages, fetched with `apt-get source`
# through a deb-src list made from this machine's own Debian list (the same mirrors, type
# deb-src, in a private apt state so the system's lists stay as they are), and built with
# emcmake/emcc into DEPS_DIR/prefix. Each library leaves a stamp there, so a second run costs
# one check per library. Nothing is fetched from anywhere else: Emscripten's own port downloads
# are never used (SDL2, OpenAL and the rest come from here or from Emscripten's built-in
# libraries). Header-only libraries (tinygltf, nlohmann-json, stb) are used as installed.
#
# Builds use at most SB_WEB_JOBS jobs (default 4).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="$(realpath -m "${1:-$ROOT/build-web/deps}")"
JOBS="${SB_WEB_JOBS:-4}"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC"

# ---- toolchain ---------------------------------------------------------------------------------
PKGS=(emscripten chromium dpkg-dev tcl xz-utils python3 libtinygltf-dev nlohmann-json3-dev libstb-dev
  libgl-dev fonts-dejavu-core)
missing=()
for p in "${PKGS[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO=sudo
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup-web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ---- Debian sources ----------------------------------------------------------------------------
# A private apt state whose only list is this machine's Debian list turned into deb-src.
APT="$DEPS/apt"
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APT/sources.list.d"
  -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o APT::Sandbox::User=root)
apt_ready=0
fetch_source() {  # fetch_source PACKAGE: unpacks the source into $SRC/PACKAGE (once)
  local pkg=$1
  [[ -d "$SRC/$pkg" ]] && return 0
  if [[ $apt_ready -eq 0 ]]; then
    mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" ]] || continue
      grep -q "debian" "$f" || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$APT/sources.list.d/$(basename "$f")"
      found=1
    done
    if [[ -f /etc/apt/sources.list ]] && grep -q "^deb .*debian" /etc/apt/sources.list; then
      grep "^deb .*debian" /etc/apt/sources.list | sed -e 's/^deb /deb-src /' > "$APT/sources.list.d/debian-src.list"
      found=1
    fi
    [[ $found -eq 1 ]] || { echo "setup-web: no Debian source list on this machine" >&2; return 1; }
    apt-get "${APT_OPTS[@]}" update -qq
    apt_ready=1
  fi
  local tmp="$SRC/.fetch-$pkg"
  rm -rf "$tmp" && mkdir -p "$tmp"
  if ! (cd "$tmp" && apt-get "${APT_OPTS[@]}" source -qq "$pkg" >"$tmp/log" 2>&1); then
    echo "setup-web: apt-get source $pkg failed:" >&2
    grep -E "^(E|Err):" "$tmp/log" >&2 || tail -5 "$tmp/log" >&2
    return 1
  fi
  local dir
  dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
  mv "$dir" "$SRC/$pkg"
  rm -rf "$tmp"
}

stamp() { echo "$PREFIX/.built-$1"; }

# ---- SDL2 (its Emscripten back end: video on a canvas, touch, mouse, keyboard, audio) ------------
if [[ ! -f $(stamp sdl2) ]]; then
  fetch_source libsdl2
  echo "setup-web: building SDL2 (log in $DEPS/sdl2.log)"
  emcmake cmake -S "$SRC/libsdl2" -B "$DEPS/build-sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF >"$DEPS/sdl2.log" 2>&1
  cmake --build "$DEPS/build-sdl2" -j "$JOBS" >>"$DEPS/sdl2.log" 2>&1
  cmake --install "$DEPS/build-sdl2" >>"$DEPS/sdl2.log" 2>&1
  touch "$(stamp sdl2)"
fi

# ---- Bullet (collision, dynamics and its maths library only) -------------------------------------
if [[ ! -f $(stamp bullet) ]]; then
  fetch_source bullet
  echo "setup-web: building Bullet (log in $DEPS/bullet.log)"
  emcmake cmake -S "$SRC/bullet" -B "$DEPS/build-bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF >"$DEPS/bullet.log" 2>&1
  cmake --build "$DEPS/build-bullet" -j "$JOBS" --target BulletDynamics BulletCollision LinearMath >>"$DEPS/bullet.log" 2>&1
  mkdir -p "$PREFIX/include/bullet"
  (cd "$SRC/bullet/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  find "$DEPS/build-bullet" -name 'lib*.a' \( -name 'libBulletDynamics*' -o -name 'libBulletCollision*' -o -name 'libLinearMath*' \) \
    -exec cp {} "$PREFIX/lib/" \;
  touch "$(stamp bullet)"
fi

# ---- SQLite (the amalgamation, generated from the Debian source tree) -------------------------------
if [[ ! -f $(stamp sqlite) ]]; then
  fetch_source sqlite3
  echo "setup-web: building SQLite (log in $DEPS/sqlite.log)"
  B="$DEPS/build-sqlite"
  mkdir -p "$B"
  (cd "$B" && "$SRC/sqlite3/configure" --disable-tcl >"$DEPS/sqlite.log" 2>&1 && make sqlite3.c >>"$DEPS/sqlite.log" 2>&1)
  # No threads and no shared memory in a browser; the profile store runs with the rollback journal
  # there (see engine/platform/profile_store.cpp).
  emcc -O2 -c "$B/sqlite3.c" -o "$B/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED >>"$DEPS/sqlite.log" 2>&1
  emar rcs "$PREFIX/lib/libsqlite3.a" "$B/sqlite3.o"
  cp "$B/sqlite3.h" "$B/sqlite3ext.h" "$PREFIX/include/"
  touch "$(stamp sqlite)"
fi

# Recast and Detour are not built for the web: their Debian source cannot be fetched from the
# package mirror here, and the web build walks its agents over the ground itself
# (engine/nav/world_web.cpp).

echo "setup-web: web libraries ready in $PREFIX"
