#!/usr/bin/env bash
# Builds the fuzz targets' replay (tests_fuzz) and the reader process with clang under the
# address and undefined-behaviour sanitizers into sanitize-build/: the test run replays every
# target's seeds and kept inputs there too (CTest entry fuzz_under_sanitizers), where a read past
# a buffer or a null pointer handed to the C library stops the target as it stops a fuzzing run.
# Only what the replay needs is built: the libraries without their widgets, the test support.
# Run after scripts/build.sh; ccache keeps the objects across checkouts.
set -euo pipefail
cd "$(dirname "$0")/.."
# The CTest entry of the normal build looks for the replay there.
BUILD=sanitize-build
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$BUILD/build.ninja" ]; then
  # Line tables name each report's source lines at little cost; -O1 keeps the build quick.
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=None -DRM_SANITIZE=ON \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" >/dev/null
fi
cmake --build "$BUILD" --target tests_fuzz permaro3-dao-reader --parallel "${BUILD_JOBS:-$(nproc)}"
