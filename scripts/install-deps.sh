#!/usr/bin/env bash
# Installs the Debian 12 packages that the program needs to build, run and be tested.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-translations-l10n  # Qt's own texts (buttons, choosers, menus) in French and German
    libplist-dev libarchive-dev libssl-dev openssl libdeflate-dev zlib1g-dev
    libsodium-dev  # ed25519 signing from the expanded keys of older exports
    libgtest-dev libgmock-dev
    libhunspell-dev hunspell-en-us hunspell-fr hunspell-de-de
    ruby
    fonts-liberation  # Arial's metrics for the splash text where Arial is absent
    zip unzip libarchive-tools p7zip-full python3 libxml2-utils
    time  # /usr/bin/time, for bench/archive_benchmark.sh
    fonts-dejavu-core  # the manuals are typeset with it at build time
    poppler-utils      # the tests read the built manuals with pdfinfo, pdftotext and pdfimages
    file desktop-file-utils appstream  # the install test and the validators of the desktop files
    dpkg-dev  # cpack -G DEB finds the package's dependencies with dpkg-shlibdeps
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
