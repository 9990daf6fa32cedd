#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs each for SECONDS seconds, starting from the seeds the program's writers make.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (all targets when none are named)
# FUZZ_JOBS=N runs N targets at once (default 1); BUILD_JOBS=N limits the build's compile jobs;
# FUZZ_NO_BUILD=1 skips set-up and build (for a second run beside one that is still going);
# FUZZ_TIMEOUT=S is the seconds one input may take (3: a database seed takes a second on a busy
# machine).
# Per target it prints the executions, the coverage and whether anything was found; a
# finding is left in fuzz-build/artifacts/<target>/ to be kept under fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
BUILD=fuzz-build
JOBS=${FUZZ_JOBS:-1}
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  bash scripts/setup.sh
  CC=clang CXX=clang++ BUILD_DIR="$BUILD" bash scripts/build.sh -DRM_BUILD_FUZZERS=ON -DRM_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$BUILD"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    name=$(basename "$exe")
    [ "$name" = fuzz_seeds ] && continue
    targets+=("${name#fuzz_}")
  done
fi
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$BUILD/fuzz/fuzz_seeds" "$BUILD/corpus" >/dev/null 2>&1 || true
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# Targets that read files write each input into a temporary folder; in memory that costs
# nothing, on a disk every save waits for the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_target() {
  local t=$1 corpus="$BUILD/corpus/$1" artifacts="$BUILD/artifacts/$1" log="$BUILD/fuzz-$1.log" rc
  mkdir -p "$corpus" "$artifacts"
  # libgsf leaks inside gsf_infile_msole_new (fuzz/lsan.supp); GLib keeps no frame pointers, so
  # only the slow unwinder sees that frame in the leak's stack.
  local asan=$ASAN_OPTIONS
  case $t in excel_stream | ole_stream) asan=$asan:fast_unwind_on_malloc=0 ;; esac
  set +e
  ASAN_OPTIONS=$asan QT_QPA_PLATFORM=offscreen "$BUILD/fuzz/fuzz_$t" "$corpus" -max_total_time="$SECONDS_PER_TARGET" \
    -timeout="${FUZZ_TIMEOUT:-3}" -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$log" 2>&1
  rc=$?
  set -e
  local execs cov result
  execs=$(grep -o "stat::number_of_executed_units: *[0-9]*" "$log" | grep -o "[0-9]*$" | tail -1 || true)
  cov=$(grep -o "cov: [0-9]*" "$log" | tail -1 | grep -o "[0-9]*" || true)
  if [ $rc -eq 0 ]; then result="nothing found"; else result="FOUND (see $log, $artifacts)"; fi
  printf '%-22s %12s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "$result" >"$BUILD/result-$t.txt"
  return $rc
}
printf '%-22s %12s %8s  %s\n' target executions coverage result
status=0
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  run_target "$t" &
done
wait || true
for t in "${targets[@]}"; do
  cat "$BUILD/result-$t.txt"
  grep -q FOUND "$BUILD/result-$t.txt" && status=1
done
exit $status
