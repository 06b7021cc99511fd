#pragma once

#include <QByteArray>
#include <QString>

namespace signature {

// The SHA-1 digest of the file's content, read in pieces; empty when the file cannot be read.
QByteArray Sha1OfFile(const QString& path);

}  // namespace signature
