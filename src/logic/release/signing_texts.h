#pragma once

#include <QString>

#include "logic/signature/signature_scheme.h"

// Texts about keys and signatures made by the program itself, by interface language (0 English,
// 1 French, 2 German; any other code gives English).
namespace release {

// Asks whether the program should make the key pair that the key script did not make; shows the
// script's own output (standard output and error).
QString KeyPairOfferText(int language, const QString& sparkleFolder, const QString& scriptOutput,
                         const signature::Scheme& scheme = signature::Dsa());

// For the report, once a key pair was made: where the private key is, and that it must be backed up.
QString KeyPairMadeText(int language, const QString& privateKeyPath);

// The key pair could not be written: the file concerned (may be empty) and the reason.
QString KeyPairNotWrittenText(int language, const QString& file, const QString& reason);

// The EdDSA key: made (where it is, and that it must be backed up), not the bundle's, missing or
// unusable, its signature failed; the public key of a key to import, and the import refused.
QString EdKeyMadeText(int language, const QString& file);
QString EdKeyMismatchText(int language, const QString& file, const QString& bundleKey);
QString EdKeyProblemText(int language, const QString& file, signature::PrivateKeyProblem problem);
QString EdSigningFailedText(int language);
QString EdKeyImportText(int language, const QString& publicKey, const QString& destination);
QString EdKeyImportedText(int language, const QString& file);

// The archive cannot be signed with the private key file.
QString PrivateKeyProblemText(int language, signature::PrivateKeyProblem problem,
                              const QString& privateKeyPath);

// For the report, between "Creating signature:" and "Done.": the archive was signed in-process.
QString SignedInProcessText(int language, const signature::Scheme& scheme = signature::Dsa());

}  // namespace release
