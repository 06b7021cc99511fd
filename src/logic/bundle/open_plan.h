#pragma once

#include <QString>

#include "logic/bundle/bundle_facts.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/signature/signature_scheme.h"

// The road of opening a bundle for updates, which the windows and the command line share: check the
// bundle, copy the framework into it, make sure the Sparkle folder holds a key pair, put the public key
// beside the bundle and into its resources. A front end calls the steps in this order and decides only
// how to ask and what to show.
namespace install {

// Why a bundle cannot be opened.
enum class BundleRefusal {
    kNone,
    kMissing,         // nothing at the bundle's path
    kProblem,         // the bundle's problem text says why (an Info.plist refused, an unusable name)
    kNotApplication,  // no readable dictionary, or one that does not say "APPL"
};

class OpenPlan {
public:
    // frameworkFolder is the user's accepted Sparkle.framework folder, ending with "/".
    OpenPlan(bundle::BundleFacts bundle, const QString& frameworkFolder, const signature::Scheme& scheme);

    const bundle::BundleFacts& Bundle() const { return bundle_; }
    const signature::Scheme& Scheme() const { return scheme_; }
    QString SparkleFolder() const { return sparkleFolder_; }

    BundleRefusal Refusal() const;
    // Copies the framework into the bundle's Contents/MacOS/; false when it could not, as when it is
    // there already.
    bool CopyFramework() const;
    // The scripts and the key pair in the Sparkle folder, running the key script through run when there is
    // no key.
    KeyPairCheck EnsureKeyPair(const CommandRunner& run) const;
    // Makes the key pair in-process, where the key script made none; nothing there is replaced.
    signature::KeyPairWriting MakeKeyPair() const;
    // The public key and the signing script beside the bundle, then the public key into its resources;
    // false when there is no public key beside the bundle to put in.
    bool PlaceKeys() const;

private:
    bundle::BundleFacts bundle_;
    QString frameworkFolder_;
    QString sparkleFolder_;
    const signature::Scheme& scheme_;
};

}  // namespace install
