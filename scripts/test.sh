#!/usr/bin/env bash
# Sets up the machine, checks the layering, builds, checks that clang (the fuzz build's compiler)
# accepts the sources, builds the fuzz replay under the sanitizers, and runs every test (widget
# tests offscreen) with a CUPS daemon of the run's own for the printer tests, in the users'
# locale (ja_JP.UTF-8).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-layers.sh
bash scripts/build.sh
bash scripts/check-clang.sh
bash scripts/sanitized-replay.sh
# The suite runs in the users' locale; the suites that draw text, read or write numbers and
# dates, or compare font names also run in C.UTF-8 and de_DE.UTF-8 (their own CTest entries).
unset LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8
# Everything a case may want is provided here: a case that would skip for want of it fails.
export RM_TEST_NOTHING_MISSING=1
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
source scripts/test-cups.sh
trap stop_test_cups EXIT
start_test_cups
ctest --test-dir "${BUILD_DIR:-build}" --parallel "$(nproc)" --output-on-failure
