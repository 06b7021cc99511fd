#include "updater/signature_check.h"

#include <QFileInfo>

#include "logic/release/dsa_signature.h"

namespace updater {

SignatureCheck CheckArchiveSignature(const QString& archivePath, const QString& signatureBase64,
                                     const QString& publicKeyPath) {
    if (signatureBase64.trimmed().isEmpty()) return SignatureCheck::kMissingSignature;
    if (publicKeyPath.isEmpty() || !QFileInfo(publicKeyPath).isFile())
        return SignatureCheck::kMissingPublicKey;
    return release::VerifyDsaSignature(archivePath, signatureBase64, publicKeyPath)
               ? SignatureCheck::kValid
               : SignatureCheck::kInvalid;
}

}  // namespace updater
