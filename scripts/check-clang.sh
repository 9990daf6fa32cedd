#!/usr/bin/env bash
# Fails when clang, the compiler of the fuzz build (scripts/fuzz.sh), refuses a source of src/ or
# fuzz/ that the normal build compiles: a syntax-only pass with the normal build's compile commands.
# Run after scripts/build.sh. Only sources whose files changed since the last check are looked at
# again, and ccache keeps the results across checkouts.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT_DIR="$BUILD_DIR/clang-check"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Each set of flags reads the standard and Qt headers from a header precompiled once; ccache
# caches the checks that read it only with these.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# The prelude is precompiled from standard input (cmake/ClangCheck.cmake), which ccache's
# preprocessor pass cannot read again; the checks' depfiles name every header instead.
export CCACHE_DEPEND=1
mkdir -p "$OUT_DIR"
launcher=$(command -v ccache || true)
cmake -DBUILD_DIR="$BUILD_DIR" -DOUT_DIR="$OUT_DIR" -DLAUNCHER="$launcher" -P cmake/ClangCheck.cmake
ninja -C "$OUT_DIR" --quiet -j "${BUILD_JOBS:-$(nproc)}"
