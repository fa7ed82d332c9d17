#!/usr/bin/env bash
# Installs with apt-get what the build, the tests and the demo need, when it is
# not there yet; further package names may be given as arguments.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev python3 python3-ezdxf libxml2-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
