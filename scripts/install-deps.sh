#!/usr/bin/env bash
# Installs the Debian packages Mindlark needs to build, run and test, when missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libgl-dev libqt6svg6 fonts-dejavu-core
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n locales
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libcanberra-dev
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher
  speech-dispatcher-espeak-ng
  dbus python3-dbusmock python3-dbus python3-gi xvfb x11-utils weston qt6-wayland
  libcurl4-openssl-dev python3-aiosmtpd
  libical-dev python3-icalendar python3-dateutil
  qtkeychain-qt6-dev openssl gnome-keyring python3-radicale xandikos python3-caldav
  clang libclang-rt-14-dev
  librsvg2-bin dpkg-dev fakeroot file man-db appstream desktop-file-utils lintian libcap2-bin
)

bash "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"

# The language tests run the windows under a Polish locale.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  sed -i 's/^# *\(pl_PL\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^pl_PL\.UTF-8 UTF-8' /etc/locale.gen || echo 'pl_PL.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen
fi
