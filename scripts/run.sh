#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN="${BUILD_DIR:-build}/src/app/permaro3"
if [ -x "$BIN" ]; then
  exec "$BIN" "$@"
fi
echo "Built. The program window is not there yet: the application shell has not been built."
