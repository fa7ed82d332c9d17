#!/usr/bin/env bash
# Installs what the build needs, builds the suite and runs the demo script
# in demo-output/, leaving the drawing (DXF) and the transcript there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash tests/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

out="$root/demo-output"
rm -rf "$out"
mkdir -p "$out"
cp -r examples/demo/. "$out/"
cd "$out"
export CADHOST_PLUGIN_PATH="$root/$build/plugins:$root/$build/testplugins"
export TEMP="$out"
"$root/$build/host/cadhost" --save drawing.dxf demo.scr | tee transcript.txt
echo
echo "The drawing is in $out/drawing.dxf, the transcript in $out/transcript.txt."
