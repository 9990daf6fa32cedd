#!/usr/bin/env bash
# Sets up the machine, checks the layering, builds, checks that clang (the fuzz build's compiler)
# accepts the sources, and runs every test (widget tests offscreen) with a CUPS daemon of the
# run's own for the printer tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-layers.sh
bash scripts/build.sh
bash scripts/check-clang.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
source scripts/test-cups.sh
trap stop_test_cups EXIT
start_test_cups
ctest --test-dir "${BUILD_DIR:-build}" --parallel "$(nproc)" --output-on-failure
