/*
 * Turns a folder on disk into a flat, ordered list of archive entries. Each folder comes before
 * its contents, and children are visited in byte order of their names. Links, regular files and
 * folders each become one Entry, while other kinds of file are only listed as skipped. Names that
 * are not valid UTF-8 are also listed by their paths. Collect recurses and stops at the first
 * error, keeping what it gathered so far.
 */
#include "logic/archive/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace release::zip {

// An empty name is valid. Example: E0 80 80 decodes to code point 0 in three bytes and is rejected
// as overlong, and ED A0 80 gives U+D800, a surrogate.
bool IsUtf8(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

namespace {

bool Collect(const std::string& path, const std::string& name, bool top, Collection& collection,
             Failure& error) {
    std::vector<Entry>& entries = collection.entries;
    struct stat info {};
    // The top folder itself is followed when it is a link, as a bundle chosen through a link would be.
    if ((top ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
        error = Failure::Errno("cannot read", path, errno);
        return false;
    }
    Entry entry;
    entry.name = name;
    entry.source = path;
    entry.mode = info.st_mode;
    entry.mtime = info.st_mtim.tv_sec;
    entry.utf8Name = IsUtf8(name);
    if (!entry.utf8Name) collection.rawNames.push_back(path);
    if (S_ISLNK(info.st_mode)) {
        // readlink neither appends a NUL nor reports truncation. A result shorter than the buffer
        // proves the whole target was read; otherwise the buffer doubles and the link is read
        // again, which covers a target longer than st_size said.
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        for (;;) {
            const ssize_t length = readlink(path.c_str(), target.data(), target.size());
            if (length < 0) {
                error = Failure::Errno("cannot read the link", path, errno);
                return false;
            }
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            target.resize(target.size() * 2);
        }
        entry.kind = Kind::kLink;
        entry.linkTarget = std::move(target);
        entries.push_back(std::move(entry));
        return true;
    }
    if (S_ISREG(info.st_mode)) {
        entry.kind = Kind::kFile;
        entry.size = static_cast<std::uint64_t>(info.st_size);
        entries.push_back(std::move(entry));
        return true;
    }
    if (!S_ISDIR(info.st_mode)) {  // sockets, pipes, devices: nothing an archive can hold
        // The path was pushed above and is taken back here, so rawNames holds only items that go
        // into the archive.
        if (!entry.utf8Name) collection.rawNames.pop_back();
        collection.skipped.push_back(path);
        return true;
    }

    entry.kind = Kind::kFolder;
    entry.name += '/';
    // The name is kept for the children's names because entry is moved out next. The folder is
    // pushed before its children so that it precedes them.
    const std::string folderName = entry.name;
    entries.push_back(std::move(entry));

    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        error = Failure::Errno("cannot read the folder", path, errno);
        return false;
    }
    std::vector<std::string> children;
    // readdir returns null both at the end of the folder and on an error. Only errno tells them
    // apart, so it is cleared here and saved before closedir can change it.
    errno = 0;
    while (const dirent* item = readdir(folder)) {
        const std::string child = item->d_name;
        if (child != "." && child != "..") children.push_back(child);
    }
    const int readError = errno;
    closedir(folder);
    if (readError != 0) {
        error = Failure::Errno("cannot read the folder", path, readError);
        return false;
    }
    // Sorted bytewise so that the entry order does not depend on the order in which readdir
    // returns names.
    std::sort(children.begin(), children.end());
    for (const std::string& child : children) {
        if (!Collect(path + "/" + child, folderName + child, false, collection, error)) return false;
    }
    return true;
}

}  // namespace

bool CollectFolder(const std::string& path, const std::string& name, Collection& collection, Failure& error) {
    return Collect(path, name, true, collection, error);
}

}  // namespace release::zip
