#!/usr/bin/env bash
# Installs the Debian packages Tribolog needs to build, run and test. Safe to run again.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config ccache
      qt6-base-dev qt6-serialport-dev libgl-dev
      libssl-dev libcurl4-openssl-dev libicu-dev
      libcpp-httplib-dev nlohmann-json3-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      python3 python3-aiosmtpd poppler-utils locales openssl
      chromium chromium-driver python3-selenium
      clang libclang-rt-14-dev clang-format
      dpkg-dev desktop-file-utils man-db lintian cups-daemon cups-client
      postgresql-15 libpq-dev mosquitto libmosquitto-dev
      fonts-dejavu-core fonts-noto-mono fonts-liberation fonts-urw-base35 fonts-lato
      xvfb imagemagick xdotool x11-utils openbox)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser tests fetch axe-core with npm; a machine that already has a Node.js of its own keeps it.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# A German locale, so the tests can prove that numbers in files ignore the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
