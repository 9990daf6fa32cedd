#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build ccache g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # images and text
  libjpeg-dev libpng-dev libtiff-dev zlib1g-dev libharfbuzz-dev libuemf-dev
  # scanning (the library is loaded when first used; its "test" backend serves the tests)
  libsane-dev libsane1
  # fonts
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk fonts-urw-base35 fonts-liberation2
  # Qt's own dialogs and buttons in Japanese
  qt6-translations-l10n
  # data
  libsqlite3-dev
  # printing
  libcups2-dev cups printer-driver-cups-pdf
  # the desktop's file types: the program registers its design files with them
  shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl
  # tests only
  xvfb xauth xdotool poppler-utils zbar-tools zint
  # fuzzing
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
