#!/usr/bin/env bash
# Installs what building, running and testing the saver need on Debian 12.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6-dev qt6-qpa-plugins libgl-dev
    libqt6multimedia6
    libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libcrypt-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 xvfb x11-utils x11-xserver-utils x11-xkb-utils xdotool imagemagick
    pulseaudio pulseaudio-utils iproute2 wmctrl
    openbox i3-wm metacity icewm xfwm4 xfconf dbus-daemon at-spi2-core
    clang libclang-rt-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
