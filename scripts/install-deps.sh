#!/usr/bin/env bash
# Installs every Debian package Tavelo needs to build, test and run.
# Idempotent: packages already present are skipped; apt-get update runs once.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libsdl2-dev
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev
  libsqlite3-dev libssl-dev libjpeg-dev libpng-dev libicu-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libboost1.81-dev
  fonts-noto-cjk fonts-noto-color-emoji xvfb
  clang libclang-rt-14-dev
  imagemagick poppler-utils x11-apps xdotool xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
