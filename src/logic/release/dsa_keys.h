#pragma once

#include <QString>

#include "logic/signature/signature_scheme.h"

// Forwards to the DSA signature scheme (logic/signature/signature_scheme.h) under its earlier names.
namespace release {

using signature::KeyPairWriting;
using signature::PrivateKeyProblem;
using DsaSigning = signature::FileSigning;

inline KeyPairWriting WriteDsaKeyPair(const QString& folder) { return signature::Dsa().WriteKeyPair(folder); }

inline PrivateKeyProblem CheckDsaPrivateKey(const QString& path) {
    return signature::Dsa().CheckPrivateKey(path);
}

inline DsaSigning SignFileWithDsa(const QString& filePath, const QString& privateKeyPath) {
    return signature::Dsa().SignFile(filePath, privateKeyPath);
}

}  // namespace release
