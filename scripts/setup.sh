#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, naming only the
# missing ones (naming installed ones would upgrade them). fonts-wine brings a
# free font with Tahoma's metrics, the font the windows are laid out for. The
# desktop tools check the installed desktop entry and file types.
# Packages named as arguments are installed beside them (CI's real X server).
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev zlib1g-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-14-dev clang-format fonts-wine
          desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin "$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
