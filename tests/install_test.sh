#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that the prefix holds what the desktop needs, that
# the installed program answers without a display, and that the desktop files pass their validators.
set -uo pipefail
build="$1"
app_id="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

bundle="$prefix/lib/feedsmith2/Feedsmith_II.app"
for file in \
    "$bundle/Contents/MacOS/Feedsmith_II" "$bundle/Contents/Info.plist" \
    "$bundle/Contents/MacOS/Sparkle.framework/Sparkle" \
    "$bundle/Contents/Resources/A Dog.jpg" "$bundle/Contents/Resources/Icon128.jpg" \
    "$bundle/Contents/Resources/AppIcon.png" \
    "$bundle/Contents/Resources/Documentation Mac/MacHelpFeedsmith_IIEnglish.pdf" \
    "$prefix/share/applications/$app_id.desktop" "$prefix/share/metainfo/$app_id.metainfo.xml" \
    "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "$prefix/share/feedsmith2/screenshots/main-window.png"; do
    [ -s "$file" ] || fail "missing $file"
done
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ "$(file -b "$icon" 2>/dev/null | grep -o "$size x $size")" = "$size x $size" ] || fail "icon $icon"
done
[ -x "$bundle/Contents/MacOS/Feedsmith_II" ] || fail "the program is not executable"

# The launcher is a relative link, so that the prefix can move: start the program from a moved copy.
launcher="$prefix/bin/Feedsmith_II"
[ -L "$launcher" ] && [ "$(readlink "$launcher")" = "../lib/feedsmith2/Feedsmith_II.app/Contents/MacOS/Feedsmith_II" ] ||
    fail "the launcher is not a relative link to the bundle's program"
moved="$prefix-moved"
mv "$prefix" "$moved" && trap 'rm -rf "$moved"' EXIT

version="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$moved/bin/Feedsmith_II" --version 2>&1)"
[ $? -eq 0 ] && [[ "$version" == "Feedsmith_II "* ]] || fail "--version answered: $version"
env -u DISPLAY "$moved/bin/Feedsmith_II" --help --language en | grep -q "release BUNDLE" || fail "--help"
message="$(env -u DISPLAY "$moved/bin/Feedsmith_II" release --nonsense --language en 2>&1 >/dev/null)"
status=$?
[ $status -eq 2 ] && [ "$message" = "Feedsmith_II: Unknown option: --nonsense (see --help)." ] ||
    fail "a bad option gave status $status and: $message"
# The windows without a display: one line and status 1, not Qt's abort.
message="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$moved/bin/Feedsmith_II" 2>&1)"
status=$?
[ $status -eq 1 ] && [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] ||
    fail "the windows without a display gave status $status and: $message"

# Every library the installed program and its update component need is found on this system.
missing="$(ldd "$moved/lib/feedsmith2/Feedsmith_II.app/Contents/MacOS/Feedsmith_II" \
    "$moved/lib/feedsmith2/Feedsmith_II.app/Contents/MacOS/Sparkle.framework/Sparkle" 2>&1 | grep 'not found')"
[ -z "$missing" ] || fail "libraries not found: $missing"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$moved/share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
    echo "SKIPPED: desktop-file-validate is not installed (Debian desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$moved/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
else
    echo "SKIPPED: appstreamcli is not installed (Debian appstream)"
fi

[ $failures -eq 0 ] && echo "The installed program is complete" || exit 1
