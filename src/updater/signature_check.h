#pragma once

#include <QString>

#include "logic/signature/signature_scheme.h"

namespace updater {

enum class SignatureCheck {
    kValid,
    kMissingSignature,  // the feed gives none
    kMissingPublicKey,  // the running bundle declares or holds no key
    kInvalid,           // malformed, made with another key, or for other data
};

// Checks the downloaded archive against the feed's signature with the bundle's public key (as the scheme
// reads it from the bundle), by the scheme that the release workflow signed it with.
SignatureCheck CheckArchiveSignature(const signature::Scheme& scheme, const QString& archivePath,
                                     const QString& signature, const QByteArray& publicKey);

}  // namespace updater
