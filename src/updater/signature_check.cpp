#include "updater/signature_check.h"

#include <QFileInfo>

namespace updater {

SignatureCheck CheckArchiveSignature(const signature::Scheme& scheme, const QString& archivePath,
                                     const QString& signature, const QString& publicKeyPath) {
    if (signature.trimmed().isEmpty()) return SignatureCheck::kMissingSignature;
    if (publicKeyPath.isEmpty() || !QFileInfo(publicKeyPath).isFile())
        return SignatureCheck::kMissingPublicKey;
    return scheme.Verify(archivePath, signature, publicKeyPath) ? SignatureCheck::kValid
                                                                : SignatureCheck::kInvalid;
}

}  // namespace updater
