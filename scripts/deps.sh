#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need, when
# any of them is missing. Safe to run again: it does nothing if all are there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libwxgtk3.2-dev
  libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick
  fonts-dejavu-core
  libxml2-dev libxml2-utils libreoffice-calc-nogui locales
  libjpeg62-turbo-dev libmeshoptimizer-dev  # D3DX: JPEG files, vertex-cache optimisation
  libfreetype-dev libfontconfig-dev fonts-liberation  # the overlay font: glyphs of "Arial" or its metric twin
  clang-14 libclang-rt-14-dev
  libx11-6 libxrandr2  # display modes: the d3d9 runtime loads these at run time (dlopen)
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
