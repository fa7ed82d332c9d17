#!/usr/bin/env bash
# The demo's steps, on a build made already: copies the sample site
# (examples/site) into OUT (emptied first), runs the demo script there and
# then the profile cutter, and leaves every file they make in OUT.
#
#   bash examples/demo-steps.sh BUILD OUT
#
# BUILD is the build folder (holding host/cadhost and plugins/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 2 ]; then
  echo "usage: bash examples/demo-steps.sh BUILD OUT" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cp -r "$root/examples/site/." "$out/"
cd "$out"
export CADHOST_PLUGIN_PATH="$build/plugins"
export TEMP="$out"
# The registry stand-in names the suite's installation folder for (getreg).
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VornSoftware\\ZTvornPkg]\n"Install_Dir"="%s/"\n' \
  "$root" > registry.reg
export CADHOST_REGISTRY="$out/registry.reg"
"$build/host/cadhost" --drawing site.dxf --save site-out.dxf demo.scr | tee transcript.txt
# The profile cutter reads the TIN's edges from zttin.asc beside the drawing,
# a file made outside the suite: here from the triangle file, three edges a
# triangle. Having read them it overwrites the file with a one-line marker.
awk '{ printf "%s %s %s %s %s %s\n%s %s %s %s %s %s\n%s %s %s %s %s %s\n",
       $1,$2,$3,$4,$5,$6, $4,$5,$6,$7,$8,$9, $7,$8,$9,$1,$2,$3 }' site.tin > zttin.asc
printf '%s\n' '(xload "srf")' '(ztexsec)' '#38' '0' 'road-section.pfl' > cutter.scr
"$build/host/cadhost" --drawing site-out.dxf cutter.scr | tee -a transcript.txt
