#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs
# every test (unit and end-to-end) under CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tests/install-deps.sh
# Chromium renders the drawing's view in a test, which is skipped without it:
# a failed install of this one package does not stop the tests.
bash tests/install-deps.sh chromium ||
  echo "Chromium could not be installed: the rendering test will be skipped." >&2

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
