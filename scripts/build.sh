#!/usr/bin/env bash
# Configures (once) and builds the whole tree into build/ with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# Paths relative to the checkout let ccache reuse objects across clones (CI builds a fresh
# clone in another folder).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
# AUTOMOC does not always notice sources that appear in an existing build folder (the
# folders are globbed); when the set of sources changed, let it scan everything again.
# Sorted bytewise: a locale's order would give another sum in each locale the suite runs in.
sources=$(find src tests fuzz bench \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | LC_ALL=C sort | sha1sum | cut -d' ' -f1)
if [ -f "$BUILD_DIR/.sources" ] && [ "$(cat "$BUILD_DIR/.sources")" != "$sources" ]; then
  find "$BUILD_DIR" -type d -name '*_autogen' -prune -exec rm -rf {} +
fi
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"
echo "$sources" > "$BUILD_DIR/.sources"
