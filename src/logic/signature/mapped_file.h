#pragma once

#include <QFile>
#include <QString>

#include <cstddef>

namespace signature {

// A file's bytes mapped into memory, read-only: an archive of gigabytes is signed and checked without
// a copy of it on the heap. An empty file maps to no bytes.
class MappedFile {
public:
    explicit MappedFile(const QString& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool IsOpen() const { return open_; }
    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    QFile file_;
    bool open_ = false;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace signature
