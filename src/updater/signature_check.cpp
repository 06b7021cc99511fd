/*
 * Checks a downloaded archive's signature, telling a missing signature or key apart from a bad
 * signature before the scheme verifies the rest.
 */
#include "updater/signature_check.h"

namespace updater {

SignatureCheck CheckArchiveSignature(const signature::Scheme& scheme, const QString& archivePath,
                                     const QString& signature, const QByteArray& publicKey) {
    // The signature is tested first, so a feed without one reports that even when the key is also
    // missing; text of only whitespace counts as missing.
    if (signature.trimmed().isEmpty()) return SignatureCheck::kMissingSignature;
    if (publicKey.trimmed().isEmpty()) return SignatureCheck::kMissingPublicKey;
    return scheme.Verify(archivePath, signature, publicKey) ? SignatureCheck::kValid
                                                            : SignatureCheck::kInvalid;
}

}  // namespace updater
