#!/usr/bin/env bash
# Installs, only when missing, every Debian package that the build, the tests and
# the demo need. Runs as root (CI) or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libsqlite3-dev libyaml-cpp-dev libzip-dev zlib1g-dev libdeflate-dev libpugixml-dev
  libcups2-dev nettle-dev cups-ipp-utils dbus
  libicu-dev nlohmann-json3-dev libssl-dev openssl libcurl4-openssl-dev
  libgxps-dev libcairo2-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev
  libpng-dev libjpeg-dev libtiff-dev libgif-dev fonts-dejavu-core fonts-wqy-microhei fonts-liberation
  qpdf poppler-utils libgxps-utils cups-filters
  qt6-base-dev qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-templates qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel libqt6svg6
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
