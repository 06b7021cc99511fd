#include "logic/archive/archive_commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "logic/archive/zip_archive.h"

namespace release {

namespace {

// The temporary names of one target: ".fsz" + a hash of the target's name + "." + a number + ".part",
// short whatever the target's name, so that a name near the system's limit still gets one.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : target.filename().string()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return ".fsz" + std::string(hex) + ".";
}

bool IsNumberThenPart(const std::string& name, std::size_t from) {
    const std::string part = ".part";
    if (name.size() < from + 1 + part.size() ||
        name.compare(name.size() - part.size(), part.size(), part) != 0)
        return false;
    const std::size_t end = name.size() - part.size();
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                       name.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random(std::random_device{}());
    return target.parent_path() /
           (TemporaryPrefix(target) + std::to_string(random() % 1000000000u) + ".part");
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
    const std::string prefix = TemporaryPrefix(target);
    // Earlier versions named them ".<target's name>.<number>.part".
    const std::string oldPrefix = "." + target.filename().string() + ".";
    DIR* folder = opendir(parent.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* item = readdir(folder)) {
        const std::string name = item->d_name;
        if ((name.rfind(prefix, 0) == 0 && IsNumberThenPart(name, prefix.size())) ||
            (name.rfind(oldPrefix, 0) == 0 && IsNumberThenPart(name, oldPrefix.size()))) {
            stale.push_back(name);
        }
    }
    closedir(folder);
    for (const std::string& name : stale) {
        struct stat info {};
        const std::string path = (parent / name).string();
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
}

namespace zip {

int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryPathBeside(target);
        // Read as well: later copies of a content are written from its first copy.
        const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace zip

}  // namespace release
