#!/usr/bin/env bash
# Long fuzzing runs with libFuzzer: builds the fuzz targets with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ and runs
# each target for the given time on a working corpus that starts from its
# seeds (tests/fuzz/seeds/TARGET) and keeps what libFuzzer finds.
#
#   bash tests/fuzz/run.sh [TARGET...] [--seconds N] [--jobs N]
#
# Without targets every one runs (default 60 seconds each). An input that
# crashes, hangs (10 s) or trips a sanitizer is written to
# build-fuzz/artifacts/TARGET/; once its fault is fixed, copy it into
# tests/fuzz/seeds/TARGET/ as a regression seed.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(ls tests/fuzz/seeds))
fi

# clang and its runtime (libFuzzer, the sanitizers).
bash tests/install-deps.sh clang libclang-rt-14-dev

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

export TMPDIR=${TMPDIR:-$(mktemp -d)}
export TEMP=$TMPDIR
status=0
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  artifacts=$build/artifacts/$t
  mkdir -p "$corpus" "$artifacts"
  echo "== $t: $seconds s"
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=65536 "${parallel[@]}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/seeds/$t" || status=1
done
exit $status
