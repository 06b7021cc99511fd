#include "logic/bundle/open_plan.h"

#include <utility>

#include "util/file_copy.h"

namespace install {

OpenPlan::OpenPlan(bundle::BundleFacts bundle, const QString& frameworkFolder,
                   const signature::Scheme& scheme)
    : bundle_(std::move(bundle)),
      frameworkFolder_(frameworkFolder),
      sparkleFolder_(SparkleFolderOf(frameworkFolder)),
      scheme_(scheme) {}

BundleRefusal OpenPlan::Refusal() const {
    if (!bundle_.exists) return BundleRefusal::kMissing;
    if (!bundle_.problem.isEmpty()) return BundleRefusal::kProblem;
    if (!bundle_.readable || !bundle_.isApplication) return BundleRefusal::kNotApplication;
    return BundleRefusal::kNone;
}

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

}  // namespace install
