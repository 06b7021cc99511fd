#!/usr/bin/env bash
# Times the program's archiver against Info-ZIP's `zip -qry` (default level) and against its floor (the
# same files compressed from memory with libdeflate on every processor, bench/deflate_floor.cpp) on a
# large bundle made from files of this machine, against zip on a bundle of 51,200 tiny files, and checks
# the archiver's peak memory on the large bundle, on one 2 GB file and on 1 GB of random bytes. It also
# times a whole command-line release of the large bundle (archive, signing script, checks, feeds), signed
# with DSA and with DSA and EdDSA, against the archiver alone on the same bundle.
# The archiver compresses files holding the same bytes once; its floor is the one over the distinct
# contents, the floor over every file is shown beside it with the share of bytes that are copies.
#
#   bench/archive_benchmark.sh [BUILD_DIR]      (default build/; needs zip, unzip, ruby, openssl,
#                                                /usr/bin/time)
#
# WORK_DIR (default: a new folder under /tmp) holds the fixtures; RUNS (default 3) sets the number of
# timed runs of each archiver, the median being reported. The page cache is warmed first, so that
# both archivers are timed on compression and writing rather than on the disk.
set -euo pipefail

cd "$(dirname "$0")/.."
build_dir=${1:-build}
runs=${RUNS:-3}
cmake -S . -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target bench_archive deflate_floor Feedsmith_II -j "$(nproc)" >/dev/null
archiver=$(realpath "$build_dir/bench_archive")
program=$(realpath "$build_dir/Feedsmith_II.app/Contents/MacOS/Feedsmith_II")
floor_program=$(realpath "$build_dir/deflate_floor")

work=${WORK_DIR:-$(mktemp -d /tmp/archive-benchmark.XXXXXX)}
mkdir -p "$work"
trap 'rm -rf "$work/out"' EXIT

# --- The large bundle: ~450 MB in ~11,000 files ---
bundle="$work/Bench App.app"
if [ ! -d "$bundle" ]; then
    echo "Building the bundle fixture in $work ..."
    contents="$bundle/Contents"
    mkdir -p "$contents/MacOS" "$contents/Resources/Icons" "$contents/Resources/Texts" "$contents/Resources/Empty"
    framework="$contents/Frameworks/Bench.framework"
    mkdir -p "$framework/Versions/A/Resources" "$framework/Versions/A/Headers"

    # Copies the listed files (one per line on standard input) into a folder, flattened under
    # numbered names, until a byte budget or a file count is reached.
    copy_files() {
        local target=$1 budget=$2 max_count=$3 extension=$4 mode=$5 total=0 count=0 size
        while IFS= read -r file; do
            [ "$count" -lt "$max_count" ] || continue  # reads on: the writer of the list must not see a broken pipe
            size=$(stat -c %s "$file")
            [ "$size" -gt 0 ] || continue
            [ $((total + size)) -le "$budget" ] || continue
            install -m "$mode" "$file" "$target/$(printf '%05d' "$count")_$(basename "$file" | tr -c 'A-Za-z0-9._\n-' _)$extension"
            total=$((total + size))
            count=$((count + 1))
        done
    }

    { find /usr/lib -type f -name '*.so*' -size -80M 2>/dev/null || true; } | sort |
        copy_files "$contents/MacOS" $((330 << 20)) 1500 "" 755
    { find / -xdev -type f -name '*.png' 2>/dev/null || true; } | sort |
        copy_files "$contents/Resources/Icons" $((40 << 20)) 4000 "" 644
    { find /usr/include /usr/share/doc /usr/share/perl /usr/lib/python3 -type f \( -name '*.h' -o -name '*.txt' \
        -o -name 'copyright' -o -name '*.html' -o -name '*.py' -o -name '*.pm' \) 2>/dev/null || true; } | sort |
        copy_files "$contents/Resources/Texts" $((85 << 20)) 6300 ".txt" 644
    install -m 755 "$(find /usr/lib -type f -name 'libz.so*' | sort | head -n 1)" "$framework/Versions/A/Bench"
    { find /usr/include/openssl -type f || true; } | sort | copy_files "$framework/Versions/A/Headers" $((8 << 20)) 200 "" 644
    printf '<plist><dict><key>CFBundleName</key><string>Bench</string></dict></plist>\n' \
        >"$framework/Versions/A/Resources/Info.plist"
    ln -s A "$framework/Versions/Current"
    for item in Bench Resources Headers; do ln -s "Versions/Current/$item" "$framework/$item"; done
    printf '<plist><dict><key>CFBundlePackageType</key><string>APPL</string></dict></plist>\n' \
        >"$contents/Info.plist"
fi

# --- One 2 GB file ---
big_bundle="$work/Big File.app"
if [ ! -d "$big_bundle" ]; then
    mkdir -p "$big_bundle/Contents/MacOS"
    big="$big_bundle/Contents/MacOS/Big File"
    : >"$big"
    while [ "$(stat -c %s "$big")" -lt $((2 << 30)) ]; do
        cat "$bundle/Contents/MacOS/"* >>"$big"
    done
    truncate -s $((2 << 30)) "$big"
    chmod 755 "$big"
fi

# --- 51,200 tiny files ---
tiny_bundle="$work/Tiny Files.app"
if [ ! -d "$tiny_bundle" ]; then
    python3 - "$tiny_bundle" <<'PY'
import os, random, sys
random.seed(1)
words = [w.encode() for w in "the archive holds many small files of text with names and numbers".split()]
for folder in range(200):
    path = os.path.join(sys.argv[1], "Contents", "Resources", "f%03d" % folder)
    os.makedirs(path)
    for item in range(256):
        with open(os.path.join(path, "%03d.strings" % item), "wb") as out:
            out.write(b" ".join(random.choice(words) for _ in range(random.randint(5, 400))))
PY
fi

# --- 1 GB of random bytes ---
random_bundle="$work/Random.app"
if [ ! -d "$random_bundle" ]; then
    mkdir -p "$random_bundle/Contents/Resources"
    head -c $((1 << 30)) /dev/urandom >"$random_bundle/Contents/Resources/noise.bin"
fi

# --- The large bundle ready for release, once signed with DSA and once with both: its files linked, its
# own Info.plist; a Sparkle folder with the test scripts, its keys made by the program's prepare ---
release_root="$work/release"
if [ ! -d "$release_root" ]; then
    sparkle="$release_root/Sparkle Cocoa"
    framework="$sparkle/Sparkle.framework"
    mkdir -p "$framework/Versions/A/Resources"
    printf 'not really a library\n' >"$framework/Versions/A/Sparkle"
    printf '<plist><dict></dict></plist>\n' >"$framework/Versions/A/Resources/Info.plist"
    ln -s A "$framework/Versions/Current"
    for item in Sparkle Resources; do ln -s "Versions/Current/$item" "$framework/$item"; done
    install -m 755 tests/fixtures/sparkle_scripts/generate_keys.rb tests/fixtures/sparkle_scripts/sign_update.rb \
        "$sparkle/"
    : >"$release_root/settings.txt"
    for signatures in dsa both; do
        copy="$release_root/$signatures/Bench App.app"
        mkdir -p "$release_root/$signatures"
        cp -al "$bundle" "$copy"
        rm -f "$copy/Contents/Info.plist"
        printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<plist version="1.0">' '<dict>' \
            '<key>CFBundleExecutable</key><string>Bench App</string>' '<key>CFBundleName</key><string>Bench App</string>' \
            '<key>CFBundleIdentifier</key><string>com.example.BenchApp</string>' \
            '<key>CFBundlePackageType</key><string>APPL</string>' '<key>CFBundleVersion</key><string>1.0.0</string>' \
            '<key>CFBundleShortVersionString</key><string>1.0.0</string>' '</dict>' '</plist>' \
            >"$copy/Contents/Info.plist"
        "$program" prepare "$copy" --sparkle "$sparkle" --settings "$release_root/settings.txt" \
            --signatures "$signatures" --yes --language en >/dev/null
    done
fi
# A release on the command line of the bundle signed as $1 (dsa or both); prints its seconds, or stops the
# script with the program's messages when it fails.
release_of() {
    rm -f "$release_root/$1/Bench_App_1.0.0.zip"
    if ! /usr/bin/time -f '%e' -o "$work/out/release-time" "$program" release "$release_root/$1/Bench App.app" \
        --folder Bench --root bench.example/ --nickname Bench --sparkle "$release_root/Sparkle Cocoa" \
        --settings "$release_root/settings.txt" --signatures "$1" --language en 2>"$work/out/release.log"; then
        cat "$work/out/release.log" >&2
        exit 1
    fi
    cat "$work/out/release-time"
}

files=$(find "$bundle" | wc -l)
bytes=$(du -sb --apparent-size "$bundle" | cut -f1)
echo "Bundle: $files items, $bytes bytes; $(nproc) processors"
find "$bundle" "$big_bundle" "$tiny_bundle" "$random_bundle" -type f -exec cat {} + >/dev/null  # warm the page cache

mkdir -p "$work/out"
# Runs one archiving command under /usr/bin/time; prints "seconds peak_kilobytes cpu_seconds".
measure() {
    local output=$1
    shift
    rm -f "$output"
    /usr/bin/time -f '%e %M %U %S' -o "$work/out/time" "$@"
    awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/out/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Other work on the machine slows the archiver, which uses every processor, more than zip, which uses one.
echo "Load average before timing: $(cut -d ' ' -f 1-3 /proc/loadavg)"
ours_times=() zip_times=() ours_cpus=() zip_cpus=() floor_times=() every_file_floor_times=() ours_peak=0 zip_peak=0
tiny_times=() tiny_zip_times=()
for _ in $(seq "$runs"); do
    floor_times+=("$("$floor_program" --distinct "$bundle" 2>"$work/out/copies")")
    every_file_floor_times+=("$("$floor_program" "$bundle")")
    read -r seconds _ _ < <(measure "$work/out/tiny.zip" "$archiver" "$tiny_bundle" "$work/out/tiny.zip")
    tiny_times+=("$seconds")
    read -r seconds _ _ < <(cd "$work" && measure "$work/out/tiny-zip.zip" zip -qry "$work/out/tiny-zip.zip" "Tiny Files.app")
    tiny_zip_times+=("$seconds")
    read -r seconds peak cpu < <(measure "$work/out/ours.zip" "$archiver" "$bundle" "$work/out/ours.zip")
    ours_times+=("$seconds") ours_cpus+=("$cpu")
    [ "$peak" -gt "$ours_peak" ] && ours_peak=$peak
    read -r seconds peak cpu < <(cd "$work" && measure "$work/out/zip.zip" zip -qry "$work/out/zip.zip" "Bench App.app")
    zip_times+=("$seconds") zip_cpus+=("$cpu")
    [ "$peak" -gt "$zip_peak" ] && zip_peak=$peak
done
ours_time=$(printf '%s\n' "${ours_times[@]}" | median)
zip_time=$(printf '%s\n' "${zip_times[@]}" | median)
ours_cpu=$(printf '%s\n' "${ours_cpus[@]}" | median)
zip_cpu=$(printf '%s\n' "${zip_cpus[@]}" | median)
floor_time=$(printf '%s\n' "${floor_times[@]}" | median)
every_file_floor_time=$(printf '%s\n' "${every_file_floor_times[@]}" | median)
read -r copied_bytes _ <"$work/out/copies"
tiny_time=$(printf '%s\n' "${tiny_times[@]}" | median)
tiny_zip_time=$(printf '%s\n' "${tiny_zip_times[@]}" | median)
unzip -tq "$work/out/tiny.zip" >/dev/null
ours_size=$(stat -c %s "$work/out/ours.zip")
zip_size=$(stat -c %s "$work/out/zip.zip")
unzip -tq "$work/out/ours.zip" >/dev/null

read -r big_time big_peak big_cpu < <(measure "$work/out/big.zip" "$archiver" "$big_bundle" "$work/out/big.zip")
unzip -tq "$work/out/big.zip" >/dev/null
big_size=$(stat -c %s "$work/out/big.zip")

read -r random_time random_peak random_cpu < <(measure "$work/out/random.zip" "$archiver" "$random_bundle" "$work/out/random.zip")
unzip -tq "$work/out/random.zip" >/dev/null
random_size=$(stat -c %s "$work/out/random.zip")
random_store=$(stat -c %s "$random_bundle/Contents/Resources/noise.bin")

# The release's own work beside the archiver's: each run of the three in turn, so that other load on the
# machine weighs on all three alike.
release_archiver_times=() release_dsa_times=() release_both_times=()
for _ in $(seq "$runs"); do
    read -r seconds _ _ < <(measure "$work/out/release.zip" "$archiver" "$release_root/dsa/Bench App.app" \
        "$work/out/release.zip")
    release_archiver_times+=("$seconds")
    seconds=$(release_of dsa)
    release_dsa_times+=("$seconds")
    seconds=$(release_of both)
    release_both_times+=("$seconds")
done
release_archiver_time=$(printf '%s\n' "${release_archiver_times[@]}" | median)
release_dsa_time=$(printf '%s\n' "${release_dsa_times[@]}" | median)
release_both_time=$(printf '%s\n' "${release_both_times[@]}" | median)
grep -q 'sparkle:edSignature=' "$release_root/both/XBench_App.xml"

echo
printf '%-28s %10s %12s %14s %12s\n' "" "seconds" "CPU seconds" "archive bytes" "peak RSS MB"
printf '%-28s %10s %12s %14s %12s\n' "zip -qry" "$zip_time" "$zip_cpu" "$zip_size" "$((zip_peak / 1024))"
printf '%-28s %10s %12s %14s %12s\n' "bench_archive" "$ours_time" "$ours_cpu" "$ours_size" "$((ours_peak / 1024))"
printf '%-28s %10s %12s %14s %12s\n' "libdeflate floor, distinct" "$floor_time" "" "" ""
printf '%-28s %10s %12s %14s %12s\n' "libdeflate floor, every file" "$every_file_floor_time" "" "" ""
printf '%-28s %10s %12s %14s %12s\n' "bench_archive, one 2 GB file" "$big_time" "$big_cpu" "$big_size" \
    "$((big_peak / 1024))"
printf '%-28s %10s %12s %14s %12s\n' "bench_archive, 1 GB random" "$random_time" "$random_cpu" "$random_size" \
    "$((random_peak / 1024))"
printf '%-28s %10s\n' "zip -qry, 51,200 tiny files" "$tiny_zip_time"
printf '%-28s %10s\n' "bench_archive, tiny files" "$tiny_time"
printf '%-28s %10s %14s\n' "bench_archive, for release" "$release_archiver_time" \
    "$(stat -c %s "$work/out/release.zip")"
printf '%-28s %10s\n' "release, DSA" "$release_dsa_time"
printf '%-28s %10s\n' "release, DSA and EdDSA" "$release_both_time"
echo
awk -v z="$zip_time" -v o="$ours_time" -v f="$floor_time" -v ef="$every_file_floor_time" -v zs="$zip_size" \
    -v os="$ours_size" -v cb="$copied_bytes" -v b="$bytes" \
    -v tz="$tiny_zip_time" -v t="$tiny_time" -v rs="$random_size" -v st="$random_store" 'BEGIN {
    printf "speed-up %.2fx over zip (goal >= 5), %.2fx on tiny files\n", z / o, tz / t
    printf "time %.2fx the libdeflate floor over distinct contents (goal <= 1.15), %.2fx the one over every file\n", o / f, o / ef
    printf "copies of an earlier file: %.1f %% of the bundle'"'"'s bytes, compressed once\n", 100 * cb / b
    printf "size %.4f of zip'"'"'s (goal <= 1); random data %.5f of its own size (goal <= 1)\n", os / zs, rs / st }'
awk -v a="$release_archiver_time" -v d="$release_dsa_time" -v b="$release_both_time" 'BEGIN {
    printf "release %.2fx the archiver alone with DSA (goal <= 1.10), %.2fx with DSA and EdDSA (goal <= 1.20)\n", d / a, b / a }'
echo "peak memory: $((ours_peak / 1024)) MB, $((big_peak / 1024)) MB with one 2 GB file, $((random_peak / 1024)) MB with 1 GB random (goal < 256 MB)"
