#!/usr/bin/env bash
# Installs what the build needs, builds cadhost and the plug-ins the demo
# loads, and runs the demo on the sample site (examples/site) in
# demo-output/, leaving every file it makes there. The build's settings are
# those of the test command's plain build, which goes on from this one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

echo "== Checking the packages the build needs (apt-get installs what is missing)"
bash tests/install-deps.sh

build=${BUILD_DIR:-build}
echo "== Configuring the build in $build/"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=OFF
echo "== Building cadhost and the plug-ins the demo loads (the first build takes minutes; CMake shows its progress)"
cmake --build "$build" -j"$(nproc)" --target cadhost srf zt ztxcut ZTQXptx ZTQXptdump
echo "== Running the demo in demo-output/"
bash examples/demo-steps.sh "$build" "$root/demo-output"
echo
echo "In $root/demo-output: the drawing site-out.dxf and its views contours.svg"
echo "and site.svg, the TINs site.tin and design.tin, the volumes in transcript.txt,"
echo "the cross sections site.exs, the road profiles road.pfl and road-section.pfl,"
echo "the point exports site-*.asc and site.xml, the node listing nodelist.txt and"
echo "the point dump ztnodes.dat (README.md, \"The demo\", lists every file)."
