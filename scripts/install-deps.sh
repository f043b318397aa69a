#!/usr/bin/env bash
# Installs what building, running and testing the saver need on Debian 12.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
    libqt6multimedia6
    libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libcrypt-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 xvfb x11-utils x11-xserver-utils x11-xkb-utils xdotool imagemagick
    pulseaudio pulseaudio-utils iproute2 wmctrl xautolock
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
# Another apt (an update running in the background) may hold the package lists or dpkg for a while:
# wait for it rather than stop. Only the install can be told to wait; the update is tried again.
for attempt in $(seq 30); do
    $sudo apt-get update -qq && break
    [ "$attempt" -lt 30 ] || exit 1
    echo "install-deps: apt is busy; trying again in 10 s"
    sleep 10
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
