#!/usr/bin/env bash
# Makes the Debian package of the build, checks its dependencies, that it would install on this system
# with them (apt's simulation), and that the program it holds starts.
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "SKIPPED: dpkg-shlibdeps is not installed (Debian dpkg-dev)"
    exit 0
fi
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
package="$(ls "$work"/feedsmith2_*.deb)"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

depends="$(dpkg-deb -f "$package" Depends)"
for needed in libqt6widgets6 libplist3 libssl3 libdeflate0 qt6-qpa-plugins qt6-translations-l10n; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
apt-get install --simulate "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install it"; }

dpkg-deb -x "$package" "$work/root"
version="$(env -u DISPLAY "$work/root/usr/bin/Feedsmith_II" --version 2>&1)"
[[ "$version" == "Feedsmith_II "* ]] || fail "the packaged program answered: $version"
[ -f "$work/root/usr/share/applications/example.vantor_software.Feedsmith_II.desktop" ] || fail "no menu entry"

[ $failures -eq 0 ] && echo "The package is complete: $(basename "$package")" || exit 1
