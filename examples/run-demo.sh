#!/usr/bin/env bash
# Installs what the build needs, builds the suite and runs the demo on the
# sample site (examples/site) in demo-output/, leaving every file it makes there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

echo "== Checking the packages the build needs (apt-get installs what is missing)"
bash tests/install-deps.sh

build=${BUILD_DIR:-build}
echo "== Configuring the build in $build/"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Building (the first build takes minutes; CMake shows its progress)"
cmake --build "$build" -j"$(nproc)"
echo "== Running the demo in demo-output/"

out="$root/demo-output"
rm -rf "$out"
mkdir -p "$out"
cp -r examples/site/. "$out/"
cd "$out"
export CADHOST_PLUGIN_PATH="$root/$build/plugins"
export TEMP="$out"
# The registry stand-in names the suite's installation folder for (getreg).
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VornSoftware\\ZTvornPkg]\n"Install_Dir"="%s/"\n' \
  "$root" > registry.reg
export CADHOST_REGISTRY="$out/registry.reg"
"$root/$build/host/cadhost" --drawing site.dxf --save site-out.dxf demo.scr | tee transcript.txt
# The profile cutter reads the TIN's edges from zttin.asc beside the drawing,
# a file made outside the suite: here from the triangle file, three edges a
# triangle.
awk '{ printf "%s %s %s %s %s %s\n%s %s %s %s %s %s\n%s %s %s %s %s %s\n",
       $1,$2,$3,$4,$5,$6, $4,$5,$6,$7,$8,$9, $7,$8,$9,$1,$2,$3 }' site.tin > zttin.asc
printf '%s\n' '(xload "srf")' '(ztexsec)' '#38' '0' 'road-section.pfl' > cutter.scr
"$root/$build/host/cadhost" --drawing site-out.dxf cutter.scr | tee -a transcript.txt
echo
echo "In $out: the drawing site-out.dxf and its views contours.svg and site.svg,"
echo "the TIN site.tin, volumes in transcript.txt, the road profiles road.pfl and"
echo "road-section.pfl (from the edge file zttin.asc),"
echo "the sections site.exs, the point exports site-*.asc and site.xml, the node"
echo "listing and the point dump ztnodes.dat."
