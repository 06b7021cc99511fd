#include <QFileInfo>

#include "app/app.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/signing_texts.h"
#include "logic/signature/key_pair_files.h"
#include "logic/signature/signature_scheme.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"

// Copies a key exported by the framework's own tool into the Sparkle folder, after showing its public
// key: the one that the application's SUPublicEDKey must hold. A key already there is never replaced.
bool App::_FileImportEdKey_Action() {
    const int language = TamselBasic::Langage;
    // Without a Sparkle folder there is nowhere to put the key; giving up the search gives up the import
    // only.
    if (!MW::Instance().FindSparkleFolder()) return true;
    const QString folder = install::SparkleFolderOf(TamselBasic::SparkleFolderPath);
    const signature::Scheme& scheme = signature::EdDsa();
    const QString destination = folder + scheme.PrivateKeyFileName();

    platform::OpenItemRequest request;
    request.title = TamselBasic::Caption("FileImportEdKey");
    request.initialFolder = folder;
    const QString chosen = platform::UI().ChooseItemToOpen(request);
    if (chosen.isEmpty()) return true;

    signature::PrivateKeyProblem problem = signature::PrivateKeyProblem::kNone;
    const std::optional<QByteArray> key = signature::ReadKeyFile(chosen, &problem);
    if (key) problem = scheme.CheckPrivateKeyText(*key);
    if (problem != signature::PrivateKeyProblem::kNone) {
        platform::ShowMessage(release::EdKeyProblemText(language, chosen, problem),
                              TamselBasic::Warning + " !", platform::MessageIcon::kCaution);
        return true;
    }
    const QString publicKey = QString::fromLatin1(scheme.PublicKeyOf(*key));
    if (platform::ShowMessage(release::EdKeyImportText(language, publicKey, destination), {},
                              platform::MessageIcon::kNone,
                              platform::MessageButtons::kYesNo) != platform::kYesPressed)
        return true;
    // One line, as the framework's tool writes it; the form of the export (32 or 96 bytes) is kept.
    const signature::KeyPairWriting writing =
        signature::WritePrivateKeyFile(destination, key->trimmed() + '\n');
    if (!writing.written) {
        platform::ShowMessage(release::KeyPairNotWrittenText(language, writing.failedFile, writing.reason),
                              TamselBasic::Warning + " !", platform::MessageIcon::kCaution);
        return true;
    }
    MW::Instance().AddText(release::EdKeyImportedText(language, destination) + "\n", false);
    platform::ShowMessage(release::EdKeyImportedText(language, destination));
    return true;
}
