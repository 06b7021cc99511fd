// The Info.plist entries of a release follow the signatures in use: the feed address, the DSA key-file
// entry when DSA signs, SUPublicEDKey when EdDSA signs; each read back by a strict reader of the test's own,
// whatever the layout of the bundle's text.
#include <gtest/gtest.h>

#include <QMultiMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "logic/bundle/bundle_facts.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_plan.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"

namespace {

const QString kEdFixtures = QStringLiteral(TEST_SOURCE_DIR "/fixtures/sparkle-eddsa/");

// The string entries of the top-level dictionary as the framework reads them: comments are no entries.
struct Dictionary {
    bool wellFormed = false;
    QMultiMap<QString, QString> strings;
    QStringList Values(const QString& key) const { return strings.values(key); }
};

Dictionary ReadStrictly(const QString& text) {
    Dictionary dictionary;
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.name() != u"plist") return dictionary;
    if (!reader.readNextStartElement() || reader.name() != u"dict") return dictionary;
    QString key;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"key") {
            key = reader.readElementText();
        } else if (reader.name() == u"string") {
            dictionary.strings.insert(key, reader.readElementText());
        } else {
            reader.skipCurrentElement();
        }
    }
    while (!reader.atEnd()) reader.readNext();
    dictionary.wellFormed = !reader.hasError();
    return dictionary;
}

class InfoPlistEntries : public ::testing::Test {
protected:
    void SetUp() override {
        TamselBasic::Langage = 0;
        TamselBasic::SetLangage();
        edKey_ = fixture::ReadFile(kEdFixtures + "private-key-32.txt");
        edPublicKey_ = QString::fromLatin1(fixture::ReadFile(kEdFixtures + "public-key.txt").trimmed());
    }

    release::ReleasePlan Plan(const bundle::BundleFacts& facts, settings::Signatures signatures,
                              const QByteArray& edKey) const {
        release::ReleaseSettings settings;
        settings.root = "mySite/";
        settings.folderName = "MyApp";
        settings.signatures = signatures;
        settings.edPrivateKey = edKey;
        return {facts, settings};
    }

    QByteArray edKey_;
    QString edPublicKey_;
};

TEST_F(InfoPlistEntries, EachChoiceOnEachLayoutHoldsTheEntriesInUseOnceEach) {
    const QString feed = "https://mySite/MyApp/XMy_App.xml";
    const QString entries = "\t<key>CFBundleName</key>\n\t<string>My App</string>\n</dict>\n</plist>\n";
    const struct {
        const char* layout;
        QString text;
    } layouts[] = {
        {"plain", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries},
        // An earlier dictionary commented out: its "<dict>" and its entries are no part of the list.
        {"commented out",
         "<plist version=\"1.0\">\n<!-- <dict><key>SUFeedURL</key><string>https://old/</string>"
         "<key>SUPublicEDKey</key><string>b2xk</string></dict> -->\n<dict>\n" +
             entries},
        {"<dict >", "<plist version=\"1.0\">\n<dict >\n" + entries},
    };
    const struct {
        settings::Signatures choice;
        bool dsa;
        bool ed;
    } choices[] = {
        {settings::Signatures::kDsa, true, false},
        {settings::Signatures::kBoth, true, true},
        {settings::Signatures::kEdDsa, false, true},
    };
    for (const auto& layout : layouts) {
        for (const auto& c : choices) {
            SCOPED_TRACE(std::string(layout.layout) + " / " +
                         settings::SignaturesName(c.choice).toStdString());
            bundle::BundleFacts facts;
            facts.prgNameSS = "My_App";
            facts.plistText = layout.text;
            const release::ReleasePlan plan = Plan(facts, c.choice, edKey_);
            const QString text = plan.InfoPlistText();
            const Dictionary read = ReadStrictly(text);
            EXPECT_TRUE(read.wellFormed) << text.toStdString();
            EXPECT_EQ(read.Values("SUFeedURL"), QStringList{feed}) << text.toStdString();
            EXPECT_EQ(read.Values("SUPublicDSAKeyFile"), c.dsa ? QStringList{"dsa_pub.pem"} : QStringList{})
                << text.toStdString();
            EXPECT_EQ(read.Values("SUPublicEDKey"), c.ed ? QStringList{edPublicKey_} : QStringList{})
                << text.toStdString();
            EXPECT_EQ(read.Values("CFBundleName"), QStringList{"My App"});
            EXPECT_TRUE(plan.InfoPlistIsSound(text));
            // A text without an entry in use is refused; a DSA-only text lacks EdDSA's.
            const QString dsaOnly = Plan(facts, settings::Signatures::kDsa, edKey_).InfoPlistText();
            EXPECT_EQ(plan.InfoPlistIsSound(dsaOnly), !c.ed);
        }
    }
}

// DSA alone inserts as it always has; the message of a refused text names every entry in use.
TEST_F(InfoPlistEntries, DsaAloneIsTheTextOfBeforeAndTheMessageNamesTheEntriesInUse) {
    bundle::BundleFacts facts;
    facts.prgNameSS = "My_App";
    facts.plistText =
        "<plist version=\"1.0\">\n<dict>\n<key>CFBundleName</key>\n<string>A</string>\n</dict>\n"
        "</plist>\n";
    EXPECT_EQ(
        Plan(facts, settings::Signatures::kDsa, {}).InfoPlistText(),
        "<plist version=\"1.0\">\n<dict>\n   <key>SUFeedURL</key>\n"
        "   <string>https://mySite/MyApp/XMy_App.xml</string>\n<key>SUPublicDSAKeyFile</key>\n"
        "<string>dsa_pub.pem</string>\n<key>CFBundleName</key>\n<string>A</string>\n</dict>\n</plist>\n");
    EXPECT_TRUE(Plan(facts, settings::Signatures::kBoth, edKey_)
                    .InfoPlistNotSoundMessage()
                    .contains("one SUPublicDSAKeyFile entry and one SUPublicEDKey entry"));
    EXPECT_TRUE(Plan(facts, settings::Signatures::kEdDsa, edKey_)
                    .InfoPlistNotSoundMessage()
                    .contains("address and one SUPublicEDKey entry"));
}

// An entry the bundle has already stays as it is: its SUPublicEDKey (even when the key at hand is another,
// which the release refuses later), and the DSA entry of a bundle moving to EdDSA alone.
TEST_F(InfoPlistEntries, TheBundlesOwnEntriesStay) {
    const QTemporaryDir folder;
    fixture::BundleSpec spec;
    spec.feedUrl = "https://old/XMy_App.xml";
    spec.edPublicKey = edPublicKey_;
    const QString bundle = fixture::MakeBundle(folder.path() + "/", spec);
    ASSERT_TRUE(signature::EdDsa().WriteKeyPair(folder.path() + "/").written);
    const QByteArray otherKey = fixture::ReadFile(folder.path() + "/eddsa_priv.key");

    const struct {
        settings::Signatures choice;
        QStringList dsaEntries;
    } choices[] = {
        {settings::Signatures::kEdDsa, {"dsa_pub.pem"}},
        {settings::Signatures::kBoth, {"dsa_pub.pem"}},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(settings::SignaturesName(c.choice).toStdString());
        const bundle::BundleFacts facts = bundle::InspectBundle(bundle, release::ReplacedKeyEntry(c.choice));
        const release::ReleasePlan plan = Plan(facts, c.choice, otherKey);
        EXPECT_EQ(plan.BundleEdPublicKey(), edPublicKey_);
        const QString text = plan.InfoPlistText();
        const Dictionary read = ReadStrictly(text);
        EXPECT_EQ(read.Values("SUFeedURL"), QStringList{"https://mySite/MyApp/XMy_App.xml"})
            << text.toStdString();
        EXPECT_EQ(read.Values("SUPublicDSAKeyFile"), c.dsaEntries) << text.toStdString();
        EXPECT_EQ(read.Values("SUPublicEDKey"), QStringList{edPublicKey_}) << text.toStdString();
        EXPECT_TRUE(plan.InfoPlistIsSound(text));
    }
    // Read as the framework reads it, an SUPublicEDKey in a comment names no key.
    bundle::BundleFacts commented;
    commented.plistText =
        "<plist><dict><!-- <key>SUPublicEDKey</key><string>b2xk</string> --></dict></plist>";
    EXPECT_TRUE(Plan(commented, settings::Signatures::kEdDsa, edKey_).BundleEdPublicKey().isEmpty());
}

}  // namespace
