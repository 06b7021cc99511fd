#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "logic/signature/signature_scheme.h"

// The files of a new key pair, whatever the scheme: a pair is never written over anything, and never
// left half written.
namespace signature {

// The outcome naming the first of the two paths already taken (by a file, a folder or a link, even one
// to nowhere); nothing when both are free. Checked before a key is made, which may take a while.
std::optional<KeyPairWriting> TakenKeyFile(const QString& privatePath, const QString& publicPath);

// Writes a private key file alone (mode 0600), whole or not at all and never over an existing file (a
// link to nowhere included).
KeyPairWriting WritePrivateKeyFile(const QString& path, const QByteArray& content);

// Writes the private key (mode 0600) and then the public key (readable by all): each file appears
// whole or not at all, and an existing file is never replaced. When the public key cannot be written,
// the private key written just before is removed again.
KeyPairWriting WriteKeyPairFiles(const QString& privatePath, const QByteArray& privateContent,
                                 const QString& publicPath, const QByteArray& publicContent);

}  // namespace signature
