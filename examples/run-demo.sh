#!/usr/bin/env bash
# Installs what the build needs, builds the suite and runs the demo on the
# sample site (examples/site) in demo-output/, leaving every file it makes there.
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
cp -r examples/site/. "$out/"
cd "$out"
export CADHOST_PLUGIN_PATH="$root/$build/plugins"
export TEMP="$out"
"$root/$build/host/cadhost" --drawing site.dxf --save site-out.dxf demo.scr | tee transcript.txt
echo
echo "In $out: the drawing site-out.dxf and its views contours.svg and site.svg,"
echo "the TIN site.tin, volumes in transcript.txt, the road profile road.pfl,"
echo "the sections site.exs, the point exports site-*.asc and site.xml, the node"
echo "listing and the point dump ztnodes.dat."
