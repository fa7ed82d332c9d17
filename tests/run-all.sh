#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs
# every test (unit and end-to-end) under CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

# Chromium renders the drawing's view in a test (skipped without it).
bash tests/install-deps.sh chromium

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
