#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample image need, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev libfreetype-dev libxcb1-dev
  googletest libgtest-dev
  xvfb xauth imagemagick
  fontforge-nox fonts-urw-base35 fonts-liberation fonts-dejavu-core fonts-dejavu-extra fonts-noto-core fontconfig
  liblnk-utils poppler-utils
  clang libclang-rt-14-dev # the fuzz build (README "Fuzzing")
  libfontconfig-dev desktop-file-utils appstream shared-mime-info file
  zlib1g-dev libbrotli-dev fonts-cantarell fonts-noto-cjk fonts-inter-variable python3-fonttools python3-brotli # OpenType, collections, WOFF/WOFF2 and the tests that check them against fontTools
  clang-format # the test command's check that every C++ file is formatted as .clang-format says
  strace # the test that state files reach the disk before they replace the old ones
  libicu-dev libzip-dev fonts-noto-color-emoji # coverage, group export, their tests (with fonts-noto-cjk and python3-fonttools above)
)
[ "${TYPESTOW_EXTRA_PACKAGES:-}" ] && read -r -a extra <<<"$TYPESTOW_EXTRA_PACKAGES" && packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
