#pragma once

#include <QString>

#include "logic/signature/signature_scheme.h"

// Forwards to the DSA signature scheme (logic/signature/signature_scheme.h) under its earlier name.
namespace release {

inline bool VerifyDsaSignature(const QString& filePath, const QString& signatureBase64,
                               const QString& publicKeyPath) {
    return signature::Dsa().Verify(filePath, signatureBase64, publicKeyPath);
}

}  // namespace release
