#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs
# every test (unit and end-to-end) under CTest: once on the plain build, once
# on a build with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== Checking the packages the build and the tests need (apt-get installs what is missing)"
bash tests/install-deps.sh
# Chromium renders the drawing's view in a test, which is skipped without it:
# a failed install of this one package does not stop the tests.
bash tests/install-deps.sh chromium ||
  echo "Chromium could not be installed: the rendering test will be skipped." >&2

# Runs the tests of a build; then names each skipped test with its reason.
run_tests() {
  local dir=$1 status=0
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --output-junit ctest-results.xml ||
    status=$?
  python3 tests/e2e/skip_reasons.py "$dir/ctest-results.xml"
  return $status
}

# The plain build has the demo's settings, so what the demo built is not
# built again.
build=${BUILD_DIR:-build}
echo "== Configuring the build in $build/"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=OFF
echo "== Building (the first build takes minutes; CMake shows its progress)"
cmake --build "$build" -j"$(nproc)"
echo "== Running the tests"
run_tests "$build"

# Everything once more on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, in a folder of its own: a sanitizer report ends
# its program with exit code 86, which no test expects, so the test fails.
# This build treats compiler warnings as errors, so none creeps in.
sanitized=${SANITIZE_BUILD_DIR:-build-asan}
echo "== Configuring the sanitizer build in $sanitized/"
cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=ON -DSUITE_SANITIZE=ON
echo "== Building with the sanitizers (compiler warnings are errors here)"
cmake --build "$sanitized" -j"$(nproc)"
echo "== Running the tests under the sanitizers"
ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86 \
  run_tests "$sanitized"
