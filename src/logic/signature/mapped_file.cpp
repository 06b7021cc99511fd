/*
 * Maps a regular file read-only, with the QFile member keeping the mapping alive. IsOpen becomes
 * true only once opening and mapping succeed; an empty file gets a pointer to a static byte and a
 * size of zero.
 */
#include "logic/signature/mapped_file.h"

#include <QFileInfo>

namespace signature {

MappedFile::MappedFile(const QString& path) : file_(path) {
    if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly)) return;
    const qint64 size = file_.size();
    if (size == 0) {
        static const unsigned char kNothing = 0;
        data_ = &kNothing;
        open_ = true;
        return;
    }
    data_ = file_.map(0, size);
    if (data_ == nullptr) return;
    size_ = static_cast<std::size_t>(size);
    open_ = true;
}

}  // namespace signature
