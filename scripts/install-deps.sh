#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need,
# and nothing when all of them are already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins libgl-dev
    libsqlite3-dev postgresql
    libgtest-dev libgmock-dev libbenchmark-dev
    gcc-avr binutils-avr avr-libc simavr libsimavr-dev libelf-dev
    # The forms ask for Tahoma; one of these fonts packages is a free face with its metrics.
    xvfb xauth fonts-dejavu-core fonts-dejavu-extra fonts-wine imagemagick xdotool
    # A test presses a key on the splash under a real window manager.
    openbox
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
