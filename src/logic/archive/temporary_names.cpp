#include <cstdint>
#include <cstdio>
#include <string>

#include "logic/archive/zip_archive.h"
#include "util/files.h"

namespace release {

namespace {

// Temporary names of earlier versions: ".fsz" + 16 hex digits that stand for the target's name + "." +
// a number + ".part", and before that ".<target's name>.<number>.part".
bool IsEarlierTemporary(const std::string& name, const std::filesystem::path& target) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : target.filename().string()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const std::string part = ".part";
    for (const std::string& prefix :
         {".fsz" + std::string(hex) + ".", "." + target.filename().string() + "."}) {
        if (name.size() < prefix.size() + 1 + part.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - part.size(), part.size(), part) != 0) {
            continue;
        }
        const std::string number = name.substr(prefix.size(), name.size() - part.size() - prefix.size());
        if (number.find_first_not_of("0123456789") == std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    return files::TemporaryPathBeside(target);
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    files::RemoveStaleTemporaries(
        target, [&target](const std::string& name) { return IsEarlierTemporary(name, target); });
}

}  // namespace release
