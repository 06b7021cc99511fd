#pragma once

#include <QString>
#include <QStringList>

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

// The refusal of a bundle from what it says of itself; the release refuses the same bundles.
BundleRefusal RefusalOf(const bundle::BundleFacts& bundle);

// Whether the public key in the bundle's resources checks what the Sparkle folder's private key signs, as
// every release of the bundle needs.
struct BundleKeyCheck {
    bool inBundle = false;  // the bundle's resources hold a public key
    // Set when the private key cannot sign; the keys are then not compared.
    signature::PrivateKeyProblem privateKeyProblem = signature::PrivateKeyProblem::kNone;
    bool matches = false;
};

// What copying the framework into the bundle came to.
struct FrameworkCopy {
    enum class Outcome { kCopied, kAlreadyThere, kFailed };
    Outcome outcome = Outcome::kFailed;
    QString failedItem;   // kFailed: the item whose copy failed
    int systemError = 0;  // kFailed: the system's error number
};

// The message of a failed copy, in the interface language: what failed and why, and that nothing of
// the copy was left in the bundle.
QString FrameworkCopyFailedText(const FrameworkCopy& copy);

class OpenPlan {
public:
    // frameworkFolder is the user's accepted Sparkle.framework folder, ending with "/".
    OpenPlan(bundle::BundleFacts bundle, const QString& frameworkFolder, const signature::Scheme& scheme);

    const bundle::BundleFacts& Bundle() const { return bundle_; }
    const signature::Scheme& Scheme() const { return scheme_; }
    QString SparkleFolder() const { return sparkleFolder_; }

    BundleRefusal Refusal() const;
    // Copies the framework into the bundle's Contents/MacOS/ (whole or not at all); one already there is
    // left as it is.
    FrameworkCopy CopyFramework() const;
    // The scripts and the key pair in the Sparkle folder, running the key script through run when there is
    // no key.
    KeyPairCheck EnsureKeyPair(const CommandRunner& run) const;
    // Makes the key pair in-process, where the key script made none; nothing there is replaced.
    signature::KeyPairWriting MakeKeyPair() const;
    // The public key and the signing script beside the bundle, then the public key into its resources;
    // false when there is no public key beside the bundle to put in.
    bool PlaceKeys() const;

    // --- What the steps would do, for a front end that says so before or instead of taking them ---
    // Where CopyFramework puts the framework.
    QString FrameworkInBundle() const;
    // EnsureKeyPair runs the key script: the Sparkle folder holds neither key.
    bool KeyScriptNeeded() const;
    // What PlaceKeys writes: the public key and the signing script beside the bundle, the public key in its
    // resources (a public key already there is kept).
    QStringList PlacedFiles() const;
    // After the steps: whether a release of the bundle will be signed with a key that it accepts.
    BundleKeyCheck CheckBundleKey() const;

private:
    bundle::BundleFacts bundle_;
    QString frameworkFolder_;
    QString sparkleFolder_;
    const signature::Scheme& scheme_;
};

}  // namespace install
