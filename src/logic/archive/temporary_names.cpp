/*
 * Recognises the temporary files that earlier versions left beside an archive, so that they are
 * removed along with those of the current naming; making a fresh temporary path is passed on
 * unchanged to files::TemporaryPathBeside.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "logic/archive/zip_archive.h"
#include "util/files.h"

namespace release {

namespace {

// The temporary names of earlier versions start so: ".fsz" + 16 hex digits that stand for the target's
// name + ".", and before that "." + the target's name + "."; a number and ".part" follow.
std::vector<std::string> EarlierPrefixes(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    // Hashes the target's file name alone, byte by byte, each char read as unsigned; %016llx then
    // prints the hash as 16 lowercase hex digits padded with zeros.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    std::string plain = ".";
    plain.append(name).append(".");
    return {".fsz" + std::string(hex) + ".", plain};
}

bool IsNumberThenPart(const std::string& name, std::size_t from) {
    const std::string part = ".part";
    // At least one character must sit between the prefix and ".part": with the prefix ".app.zip."
    // (9 characters), ".app.zip.12.part" (16 ≥ 9+1+5) passes and ".app.zip..part" does not.
    if (name.size() < from + 1 + part.size() ||
        name.compare(name.size() - part.size(), part.size(), part) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                       name.end() - static_cast<std::ptrdiff_t>(part.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    return files::TemporaryPathBeside(target);
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::vector<std::string> prefixes = EarlierPrefixes(target);
    files::RemoveStaleTemporaries(target, [&prefixes](const std::string& name) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&name](const std::string& prefix) {
            return name.rfind(prefix, 0) == 0 && IsNumberThenPart(name, prefix.size());
        });
    });
}

}  // namespace release
