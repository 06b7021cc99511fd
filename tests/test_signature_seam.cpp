// What the program writes, checks and reads about signatures takes its names from the signature scheme:
// with a scheme of other names, no DSA name is left in the Info.plist entries, the feed, the texts or
// the update component's checks.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "logic/bundle/bundle_inspection.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_templates.h"
#include "logic/release/release_texts.h"
#include "logic/release/signing_texts.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"
#include "support/qt_printers.h"
#include "updater/appcast_feed.h"
#include "updater/bundle_info.h"
#include "updater/signature_check.h"

namespace {

// A scheme of other names whose public key entry holds the key itself; it accepts one signature.
class OtherScheme final : public signature::Scheme {
public:
    QString Name() const override { return "Other"; }
    QString PrivateKeyFileName() const override { return "other_priv.key"; }
    QString PublicKeyFileName() const override { return "other_pub.key"; }
    QString InfoPlistKey() const override { return "SUPublicOtherKey"; }
    // The entry's value stands for the key itself: PublicKeyOfBundle returns it unchanged, and
    // Verify requires it as the key.
    QString InfoPlistValue() const override { return "b3+h/ZXI="; }
    QString FeedAttribute() const override { return "sparkle:otherSignature"; }
    // Making keys, signing and deriving public keys do nothing here. The tests use only the names,
    // the entries and the checks.
    signature::KeyPairWriting WriteKeyPair(const QString&) const override { return {}; }
    // Any private key text is reported as a key of the wrong kind.
    signature::PrivateKeyProblem CheckPrivateKeyText(const QByteArray&) const override {
        return signature::PrivateKeyProblem::kWrongKind;
    }
    signature::FileSigning SignFileWithKey(const QString&, const QByteArray&) const override { return {}; }
    QByteArray PublicKeyOf(const QByteArray&) const override { return {}; }
    QByteArray PublicKeyOfBundle(const QString&, const QString& entryValue) const override {
        return entryValue.toLatin1();
    }
    // The file's content is ignored. Only the text accepted, given with the entry's own key,
    // passes.
    bool Verify(const QString&, const QString& signature, const QByteArray& publicKey) const override {
        return signature == "accepted" && publicKey == "b3+h/ZXI=";
    }
};

const OtherScheme kOther;
// The program's DSA scheme. The expected texts show that functions called without a scheme
// argument use its names.
const signature::Scheme& kDsa = signature::Dsa();
// A feed address and a minimal Info.plist with a single entry. kFeedKeyLine is the SUFeedURL key
// line given to the insertion.
const QString kFeed = "https://mySite/MyApp/XMy_App.xml";
const QString kPlist =
    "<plist>\n<dict>\n<key>CFBundleName</key>\n<string>My App</string>\n</dict>\n</plist>\n";
const QString kFeedKeyLine = "<key>SUFeedURL</key>";

TEST(SignatureSeam, TheInfoPlistEntriesAreTheSchemes) {
    // The scheme's key and value are placed at the start of the dict, before CFBundleName.
    const QString other = bundle::InsertSparkleEntries(kPlist, kFeedKeyLine, kFeed, kOther);
    EXPECT_TRUE(other.contains("<key>SUPublicOtherKey</key>\n<string>b3+h/ZXI=</string>\n<key>CFBundleName"))
        << other.toStdString();
    EXPECT_FALSE(other.contains("DSA")) << other.toStdString();
    EXPECT_TRUE(bundle::HasSparkleEntries(other, kFeed, kOther));
    // Entries set up for one scheme do not count as the entries of another.
    EXPECT_FALSE(bundle::HasSparkleEntries(other, kFeed, kDsa)) << "another scheme's entry";

    // Without a scheme, the DSA entry names the key file dsa_pub.pem instead of holding the key.
    const QString dsa = bundle::InsertSparkleEntries(kPlist, kFeedKeyLine, kFeed);
    EXPECT_TRUE(dsa.contains("<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n"));
    EXPECT_TRUE(bundle::HasSparkleEntries(dsa, kFeed));
    EXPECT_FALSE(bundle::HasSparkleEntries(dsa, kFeed, kOther));

    // Rebuilt, the scheme's entry is replaced and appears once; another scheme's entry stays as it was.
    const QString both =
        QString(kPlist).replace("<dict>\n",
                                "<dict>\n<key>SUPublicOtherKey</key>\n<string>old</string>\n"
                                "<key>SUPublicDSAKeyFile</key>\n<string>kept.pem</string>\n");
    // both holds a stale entry of the other scheme and a DSA entry. Rebuilding for kOther replaces
    // only its own entry.
    const QString rebuilt = bundle::RebuiltWithSparkleEntries(both, kFeed, kOther);
    EXPECT_TRUE(bundle::HasSparkleEntries(rebuilt, kFeed, kOther)) << rebuilt.toStdString();
    EXPECT_EQ(rebuilt.count("SUPublicOtherKey"), 1);
    EXPECT_TRUE(rebuilt.contains("<string>b3+h/ZXI=</string>"));
    EXPECT_FALSE(rebuilt.contains("<string>old</string>"));
    EXPECT_TRUE(rebuilt.contains("<string>kept.pem</string>"));
}

TEST(SignatureSeam, TheMissingEntriesMessageNamesTheSchemesEntry) {
    // Without a scheme, the language 0 text names SUPublicDSAKeyFile. Given kOther, the German
    // text names SUPublicOtherKey and no DSA entry.
    EXPECT_EQ(bundle::SparkleEntriesMissingMessage(),
              "This Info.plist text is not saved: as Sparkle reads it, it must hold exactly one SUFeedURL "
              "entry with the feed address and one SUPublicDSAKeyFile entry. Press Update to have them set "
              "again.");
    // Langage is global, so it is set back to 0 right after the German text is made.
    TamselBasic::Langage = 2;
    const QString german = bundle::SparkleEntriesMissingMessage(kOther);
    TamselBasic::Langage = 0;
    EXPECT_TRUE(german.contains("einen SUPublicOtherKey-Eintrag enthalten")) << german.toStdString();
    EXPECT_FALSE(german.contains("DSA"));
}

TEST(SignatureSeam, TheFeedCarriesAndYieldsTheSchemesSignature) {
    const QString dsaTemplate = release::FirstFeedTemplate();
    const QString otherTemplate = release::FirstFeedTemplate(kOther);
    // The only difference a scheme makes to the feed template is the name of the signature
    // attribute.
    EXPECT_EQ(otherTemplate, QString(dsaTemplate).replace("sparkle:dsaSignature", "sparkle:otherSignature"));
    EXPECT_NE(otherTemplate, dsaTemplate);

    // Both feeds are filled with the same values and the same signature text, so only the
    // attribute name differs.
    const release::FeedValues values = release::FeedValuesFor("https://h/", "My_App", "2.0");
    const QByteArray otherFeed = release::FillFirstFeed(otherTemplate, values, "2.0", "c2ln").toUtf8();
    const QByteArray dsaFeed = release::FillFirstFeed(dsaTemplate, values, "2.0", "c2ln").toUtf8();
    // A feed read by a scheme yields a signature only from that scheme's attribute. The last case
    // shows that the attribute is matched by its namespace, not by the prefix text sparkle.
    const struct {
        const char* what;
        QByteArray feed;
        const signature::Scheme& scheme;
        QString signature;
    } cases[] = {
        {"its own attribute", otherFeed, kOther, "c2ln"},
        {"only DSA's attribute", dsaFeed, kOther, ""},
        {"only the other's attribute", otherFeed, kDsa, ""},
        {"the framework's namespace under another prefix",
         QByteArray(otherFeed).replace("xmlns:sparkle=", "xmlns:s=").replace("sparkle:", "s:"), kOther,
         "c2ln"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const updater::Appcast appcast = updater::ReadAppcast(c.feed, c.scheme);
        // The item is read in every case. When the attribute belongs to another scheme, only its
        // signature is empty.
        ASSERT_EQ(appcast.items.size(), 1);
        EXPECT_EQ(appcast.items.front().signature, c.signature);
    }
}

TEST(SignatureSeam, TheUpdateComponentReadsAndChecksByTheScheme) {
    QTemporaryDir work;
    const QString bundle = work.filePath("My App.app");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents"));
    // One Info.plist holds both schemes' entries. ReadBundleInfo returns the value of the entry
    // the scheme names.
    fixture::WriteFile(bundle + "/Contents/Info.plist",
                       "<plist><dict><key>SUPublicDSAKeyFile</key><string>dsa_pub.pem</string>"
                       "<key>SUPublicOtherKey</key><string>b3+h/ZXI=</string></dict></plist>");
    EXPECT_EQ(updater::ReadBundleInfo(bundle, kDsa).publicKey, "dsa_pub.pem");
    EXPECT_EQ(updater::ReadBundleInfo(bundle, kOther).publicKey, "b3+h/ZXI=");

    const QString archive = work.filePath("update.zip");
    // For OtherScheme, the key is the text of its entry.
    const QByteArray key =
        kOther.PublicKeyOfBundle(bundle + "/", updater::ReadBundleInfo(bundle, kOther).publicKey);
    fixture::WriteFile(archive, "PK");
    EXPECT_EQ(updater::CheckArchiveSignature(kOther, archive, "accepted", key),
              updater::SignatureCheck::kValid);
    EXPECT_EQ(updater::CheckArchiveSignature(kOther, archive, "refused", key),
              updater::SignatureCheck::kInvalid);
    // An empty key gives kMissingPublicKey instead of kInvalid.
    EXPECT_EQ(updater::CheckArchiveSignature(kOther, archive, "accepted", ""),
              updater::SignatureCheck::kMissingPublicKey);
    // The DSA scheme refuses OtherScheme's signature and key, giving kInvalid.
    EXPECT_EQ(updater::CheckArchiveSignature(kDsa, archive, "accepted", key),
              updater::SignatureCheck::kInvalid);
}

TEST(SignatureSeam, TheSigningTextsNameTheSchemesKeyFiles) {
    // In each of the three languages, the key pair offer and the in-process note name the scheme's
    // key files and no dsa_ file.
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        const QString offer = release::KeyPairOfferText(language, "/S/", "out", kOther);
        EXPECT_TRUE(offer.contains("other_priv.key")) << offer.toStdString();
        EXPECT_TRUE(offer.contains("other_pub.key")) << offer.toStdString();
        EXPECT_FALSE(offer.contains("dsa_")) << offer.toStdString();
        const QString signedText = release::SignedInProcessText(language, kOther);
        EXPECT_TRUE(signedText.contains("other_priv.key")) << signedText.toStdString();
        EXPECT_FALSE(signedText.contains("dsa_")) << signedText.toStdString();
    }
}

}  // namespace
