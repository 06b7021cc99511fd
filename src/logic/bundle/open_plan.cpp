/*
 * Carries out, on one OpenPlan, the steps of opening a bundle for updates: the refusal, the
 * framework copy, the key pair, the placing of keys and a closing check that a signature made with
 * the Sparkle folder's private key verifies with the bundle's public key. A failed copy is turned
 * into a message in the interface language from its errno value. The plan holds the scheme by
 * reference, so the scheme must outlive the plan.
 */
#include "logic/bundle/open_plan.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include "logic/l10n/tamsel_basic.h"
#include "util/file_copy.h"

namespace install {

namespace {

// Joined as is, so bundleFolder must end with "/".
QString Resources(const bundle::BundleFacts& bundle) { return bundle.bundleFolder + "Contents/Resources/"; }

// By language: 0 English, 1 French, 2 German.
const catalogue::Texts kCopyFailedText = {
    "Sparkle.framework could not be copied into the application: %1: %2. Nothing of the copy was left "
    "in the application.",
    "Sparkle.framework n'a pas pu être copié dans l'application : %1 : %2. Rien de la copie n'est resté "
    "dans l'application.",
    "Sparkle.framework konnte nicht in die Anwendung kopiert werden: %1: %2. Nichts von der Kopie ist in "
    "der Anwendung geblieben.",
};
const catalogue::Texts kSpecialFileText = {
    "a pipe, a device or a socket, which has no place in a framework",
    "un tube, un périphérique ou un socket, qui n'a pas sa place dans un framework",
    "eine Pipe, ein Gerät oder ein Socket, die in einem Framework nichts zu suchen haben",
};
const catalogue::Texts kPermissionText = {"permission denied", "permission refusée", "Zugriff verweigert"};
const catalogue::Texts kNoSpaceText = {"no space left on the disk", "plus de place sur le disque",
                                       "kein Platz mehr auf dem Datenträger"};
const catalogue::Texts kNoFolderText = {"no such folder", "dossier inexistant", "kein solcher Ordner"};

}  // namespace

// The order decides which refusal wins: a missing bundle is reported as missing, and a problem
// text comes before the readability and application checks.
BundleRefusal RefusalOf(const bundle::BundleFacts& bundle) {
    if (!bundle.exists) return BundleRefusal::kMissing;
    if (!bundle.problem.isEmpty()) return BundleRefusal::kProblem;
    if (!bundle.readable || !bundle.isApplication) return BundleRefusal::kNotApplication;
    return BundleRefusal::kNone;
}

OpenPlan::OpenPlan(bundle::BundleFacts bundle, const QString& frameworkFolder,
                   const signature::Scheme& scheme)
    : bundle_(std::move(bundle)),
      frameworkFolder_(frameworkFolder),
      sparkleFolder_(SparkleFolderOf(frameworkFolder)),
      scheme_(scheme) {}

BundleRefusal OpenPlan::Refusal() const { return RefusalOf(bundle_); }

FrameworkCopy OpenPlan::CopyFramework() const {
    FrameworkCopy copy;
    files::CopyFailure failure;
    // A result of 0 means the whole folder was copied.
    if (files::CopyFolderInto(frameworkFolder_, bundle_.bundleFolder + "Contents/MacOS/", &failure) == 0) {
        copy.outcome = FrameworkCopy::Outcome::kCopied;
    } else if (failure.systemError == EEXIST && QFileInfo(FrameworkInBundle()).isDir()) {
        copy.outcome = FrameworkCopy::Outcome::kAlreadyThere;
    } else {
        copy.failedItem = failure.item;
        copy.systemError = failure.systemError;
    }
    return copy;
}

QString FrameworkCopyFailedText(const FrameworkCopy& copy) {
    const int error = copy.systemError;
    QString why;
    // Known errors get translated reasons: EACCES and EPERM share one text, ENOSPC and EDQUOT
    // another; any other number falls back to the system's own text, which is not translated.
    if (error == ENOTSUP) {
        why = TamselBasic::InLanguage(kSpecialFileText);
    } else if (error == EACCES || error == EPERM) {
        why = TamselBasic::InLanguage(kPermissionText);
    } else if (error == ENOSPC || error == EDQUOT) {
        why = TamselBasic::InLanguage(kNoSpaceText);
    } else if (error == ENOENT || error == ENOTDIR) {
        why = TamselBasic::InLanguage(kNoFolderText);
    } else {
        why = QString::fromLocal8Bit(std::strerror(error));
    }
    return TamselBasic::InLanguage(kCopyFailedText).arg(copy.failedItem, why);
}

KeyPairCheck OpenPlan::EnsureKeyPair(const CommandRunner& run) const {
    return install::EnsureKeyPair(sparkleFolder_, scheme_, run);
}

signature::KeyPairWriting OpenPlan::MakeKeyPair() const { return scheme_.WriteKeyPair(sparkleFolder_); }

bool OpenPlan::PlaceKeys() const {
    // The release files go first because PlacePublicKey copies the public key from the release
    // folder.
    PlaceReleaseFiles(sparkleFolder_, bundle_.releaseFolder, scheme_);
    return PlacePublicKey(bundle_.releaseFolder, bundle_.bundleFolder, scheme_);
}

QString OpenPlan::FrameworkInBundle() const {
    // Trailing slashes are stripped so fileName yields the folder's name: ".../Sparkle.framework/"
    // gives "Sparkle.framework" and the result bundleFolder + "Contents/MacOS/Sparkle.framework/".
    QString framework = frameworkFolder_;
    while (framework.endsWith('/')) framework.chop(1);
    return bundle_.bundleFolder + "Contents/MacOS/" + QFileInfo(framework).fileName() + "/";
}

bool OpenPlan::KeyScriptNeeded() const {
    // The same condition under which EnsureKeyPair runs the script, without its check for the
    // scripts.
    return !QFileInfo(sparkleFolder_ + scheme_.PrivateKeyFileName()).isFile() &&
           !QFileInfo(sparkleFolder_ + scheme_.PublicKeyFileName()).isFile();
}

QStringList OpenPlan::PlacedFiles() const {
    // The paths are listed whether or not they exist yet.
    return {bundle_.releaseFolder + scheme_.PublicKeyFileName(), bundle_.releaseFolder + kSigningScript,
            Resources(bundle_) + scheme_.PublicKeyFileName()};
}

BundleKeyCheck OpenPlan::CheckBundleKey() const {
    BundleKeyCheck check;
    check.inBundle = QFileInfo(Resources(bundle_) + scheme_.PublicKeyFileName()).isFile();
    // Without a key in the bundle, matches stays false and no signing is tried.
    if (!check.inBundle) return check;
    // A signature of a few bytes made as the release makes it, checked as the application checks it.
    QTemporaryFile sample;
    // If the sample cannot be written, the check comes back with matches false and no private-key
    // problem.
    if (!sample.open() || sample.write("a release of " + bundle_.displayName.toUtf8()) < 0 || !sample.flush())
        return check;
    const signature::FileSigning signing =
        scheme_.SignFile(sample.fileName(), sparkleFolder_ + scheme_.PrivateKeyFileName());
    check.privateKeyProblem = signing.keyProblem;
    // An empty signature counts as no match; the public key is read from the bundle itself, so the
    // check covers what the application ships with.
    check.matches =
        !signing.signature.isEmpty() && scheme_.Verify(sample.fileName(), signing.signature,
                                                       scheme_.PublicKeyOfBundle(bundle_.bundleFolder, {}));
    return check;
}

}  // namespace install
