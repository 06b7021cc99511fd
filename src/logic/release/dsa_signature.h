#pragma once

#include <QString>

namespace release {

// True when signatureBase64 is a DSA signature, made with the private key that matches the PEM
// public key file, of the SHA-1 digest of the file: the 20-byte digest is the signed data, hashed
// again with SHA-1, as the update framework checks an archive. Base64 text may be wrapped.
bool VerifyDsaSignature(const QString& filePath, const QString& signatureBase64,
                        const QString& publicKeyPath);

}  // namespace release
