#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing.
# Usage: tools/ensure-deps.sh GROUP...   (groups: core desktop screens web fuzz package system)
#        tools/ensure-deps.sh --list      (every package of every group, one a line)
set -euo pipefail

declare -A groups=(
  [core]="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev"
  [desktop]="libglfw3-dev libx11-dev libxrandr-dev libgles-dev libegl-dev libopenal-dev libstb-dev fonts-dejavu-core fonts-wqy-microhei fonts-noto-color-emoji python3 python3-fonttools python3-pil help2man"
  [screens]="xvfb xauth libgl1-mesa-dri xdotool x11-utils python3-numpy python3-pil"
  [web]="emscripten nodejs chromium node-acorn"
  [fuzz]="clang libclang-rt-14-dev"
  [package]="dpkg-dev file binutils lintian desktop-file-utils appstream"
  [system]="debootstrap debian-archive-keyring gpgv"
)

if [ "${1:-}" = --list ]; then
  for g in "${!groups[@]}"; do printf '%s\n' ${groups[$g]}; done | sort -u
  echo npm  # installed by the web group where nodejs brings none
  exit 0
fi

missing=()
for g in "$@"; do
  for p in ${groups[$g]:?unknown group $g}; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
done
# npm comes with some builds of nodejs and conflicts with Debian's own npm package there.
for g in "$@"; do
  if [ "$g" = web ] && ! command -v npm >/dev/null; then missing+=(npm); fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
