#pragma once

#include <QString>

namespace updater {

enum class SignatureCheck {
    kValid,
    kMissingSignature,  // the feed gives none
    kMissingPublicKey,  // the running bundle declares or holds no key
    kInvalid,           // malformed, made with another key, or for other data
};

// Checks the downloaded archive against the DSA signature of the feed with the bundle's public key
// (PEM): the signature is over the SHA-1 digest of the archive, as the release workflow makes it.
SignatureCheck CheckArchiveSignature(const QString& archivePath, const QString& signatureBase64,
                                     const QString& publicKeyPath);

}  // namespace updater
