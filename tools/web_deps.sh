#!/usr/bin/env bash
# Builds the C libraries that the web build links (SDL2, SDL2_mixer, SQLite) from Debian's own source
# packages with Emscripten, into build-web/deps/. Cached: a library already installed there is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
DEPS="$PWD/build-web/deps"
PREFIX="$DEPS/prefix"
mkdir -p "$DEPS/src" "$PREFIX"
export NODE_PATH="${NODE_PATH:-$(dirname "$(dpkg -L node-acorn | grep -m1 '/node_modules/acorn$' || echo /usr/share/nodejs/acorn)")}"

# The Debian mirror this machine already uses, read from its own apt sources.
mirror() {
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -1 || true)
  [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v security | head -1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

fetch_source() {  # package → unpacked source folder under $DEPS/src
  local package=$1 apt="$DEPS/apt"
  if [ ! -f "$apt/src.list" ]; then
    mkdir -p "$apt/lists/partial"
    echo "deb-src $(mirror) bookworm main" > "$apt/src.list"
    apt-get -qq -o Dir::Etc::SourceList="$apt/src.list" -o Dir::Etc::SourceParts=/dev/null \
      -o Dir::State::Lists="$apt/lists" update
  fi
  (cd "$DEPS/src" && apt-get -qq -o Dir::Etc::SourceList="$apt/src.list" -o Dir::Etc::SourceParts=/dev/null \
      -o Dir::State::Lists="$apt/lists" source --download-only "$package" >/dev/null)
}

unpack() {  # tarball glob → folder it unpacks to
  local tarball
  tarball=$(ls "$DEPS"/src/$1 | sed -n 1p)
  tar -C "$DEPS/src" -xf "$tarball"
  tar -tf "$tarball" | sed -n 1p | cut -d/ -f1
}

build_cmake() {  # source folder, extra cmake flags…
  local source=$1; shift
  emcmake cmake -S "$DEPS/src/$source" -B "$DEPS/build/$source" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@" >/dev/null
  cmake --build "$DEPS/build/$source" >/dev/null
  cmake --install "$DEPS/build/$source" >/dev/null
}

if [ ! -f "$PREFIX/lib/libSDL2.a" ]; then
  echo "web deps: SDL2"
  fetch_source libsdl2
  build_cmake "$(unpack 'libsdl2_*.orig.tar.gz')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
fi
if [ ! -f "$PREFIX/lib/libSDL2_mixer.a" ]; then
  echo "web deps: SDL2_mixer"
  fetch_source libsdl2-mixer
  build_cmake "$(unpack 'libsdl2-mixer_*.orig.tar.*')" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
fi
if [ ! -f "$PREFIX/lib/libfreetype.a" ]; then
  echo "web deps: FreeType"
  fetch_source freetype
  build_cmake "$(unpack 'freetype_*.orig.tar.xz')" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi
if [ ! -f "$PREFIX/lib/libSDL2_ttf.a" ]; then
  echo "web deps: SDL2_ttf"
  fetch_source libsdl2-ttf
  build_cmake "$(unpack 'libsdl2-ttf_*.orig.tar.*')" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
fi
if [ ! -f "$PREFIX/lib/libsqlite3.a" ]; then
  echo "web deps: SQLite"
  fetch_source sqlite3
  source=$(unpack 'sqlite3_*.orig.tar.xz')
  # The amalgamation is generated with host tools (a C compiler and tclsh); only it is compiled to wasm.
  (cd "$DEPS/src/$source" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$DEPS/build/sqlite" "$PREFIX/include"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$DEPS/src/$source/sqlite3.c" -o "$DEPS/build/sqlite/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build/sqlite/sqlite3.o"
  cp "$DEPS/src/$source/sqlite3.h" "$PREFIX/include/"
fi
