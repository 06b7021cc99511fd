#include "logic/bundle/open_plan.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <utility>

#include "util/file_copy.h"

namespace install {

namespace {

QString Resources(const bundle::BundleFacts& bundle) { return bundle.bundleFolder + "Contents/Resources/"; }

}  // namespace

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

bool OpenPlan::CopyFramework() const {
    return files::CopyFolderInto(frameworkFolder_, bundle_.bundleFolder + "Contents/MacOS/") == 0;
}

KeyPairCheck OpenPlan::EnsureKeyPair(const CommandRunner& run) const {
    return install::EnsureKeyPair(sparkleFolder_, scheme_, run);
}

signature::KeyPairWriting OpenPlan::MakeKeyPair() const { return scheme_.WriteKeyPair(sparkleFolder_); }

bool OpenPlan::PlaceKeys() const {
    PlaceReleaseFiles(sparkleFolder_, bundle_.releaseFolder, scheme_);
    return PlacePublicKey(bundle_.releaseFolder, bundle_.bundleFolder, scheme_);
}

QString OpenPlan::FrameworkInBundle() const {
    QString framework = frameworkFolder_;
    while (framework.endsWith('/')) framework.chop(1);
    return bundle_.bundleFolder + "Contents/MacOS/" + QFileInfo(framework).fileName() + "/";
}

bool OpenPlan::KeyScriptNeeded() const {
    return !QFileInfo(sparkleFolder_ + scheme_.PrivateKeyFileName()).isFile() &&
           !QFileInfo(sparkleFolder_ + scheme_.PublicKeyFileName()).isFile();
}

QStringList OpenPlan::PlacedFiles() const {
    return {bundle_.releaseFolder + scheme_.PublicKeyFileName(), bundle_.releaseFolder + kSigningScript,
            Resources(bundle_) + scheme_.PublicKeyFileName()};
}

BundleKeyCheck OpenPlan::CheckBundleKey() const {
    BundleKeyCheck check;
    check.inBundle = QFileInfo(Resources(bundle_) + scheme_.PublicKeyFileName()).isFile();
    if (!check.inBundle) return check;
    // A signature of a few bytes made as the release makes it, checked as the application checks it.
    QTemporaryFile sample;
    if (!sample.open() || sample.write("a release of " + bundle_.displayName.toUtf8()) < 0 || !sample.flush())
        return check;
    const signature::FileSigning signing =
        scheme_.SignFile(sample.fileName(), sparkleFolder_ + scheme_.PrivateKeyFileName());
    check.privateKeyProblem = signing.keyProblem;
    check.matches =
        !signing.signature.isEmpty() && scheme_.Verify(sample.fileName(), signing.signature,
                                                       scheme_.PublicKeyOfBundle(bundle_.bundleFolder, {}));
    return check;
}

}  // namespace install
