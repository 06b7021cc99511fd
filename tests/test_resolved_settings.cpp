// The settings a run works with: the settings file's values under those named for the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "logic/l10n/auto_lang_module.h"
#include "logic/settings/resolved_settings.h"
#include "logic/settings/root_urls.h"
#include "support/qt_printers.h"

namespace {

// Parsed settings-file values with a language and a root list; the n-th nickname goes with the
// n-th root, and selected is the index of the root in use.
settings::ReadValues FileWithRoots(QStringList roots, QStringList nicknames, int selected) {
    settings::ReadValues read;
    read.langage = 2;
    RootUrls list;
    list.RootAdr = std::move(roots);
    list.NickName = std::move(nicknames);
    list.SelectedRoot = selected;
    read.roots = list;
    return read;
}

// With no override the file's selected root and its nickname are used. "mySite/" and "Actual site"
// are used when there is no file, the list is empty, or the index is beyond the list, as 5 is in a
// list of one. A root named for the run takes a nickname from the list only when it equals an
// entry.
TEST(ResolvedSettings, TheRootAndNicknameComeFromTheFileUnlessTheRunNamesThem) {
    const settings::ReadValues file = FileWithRoots({"a.org/", "b.org/"}, {"A", "B"}, 1);
    struct Case {
        const char* what;
        std::optional<settings::ReadValues> read;
        settings::Overrides overrides;
        QString root;
        QString nickname;
    } cases[] = {
        {"no settings file: the program's default root", std::nullopt, {}, "mySite/", "Actual site"},
        {"the file's selected root", file, {}, "b.org/", "B"},
        {"a selection beyond the list: the first root",
         FileWithRoots({"a.org/"}, {"A"}, 5),
         {},
         "a.org/",
         "A"},
        {"an empty list: the default root", FileWithRoots({}, {}, 0), {}, "mySite/", "Actual site"},
        {"a named root of the list brings its nickname", file, {.root = "a.org/"}, "a.org/", "A"},
        {"a named root not in the list has no nickname", file, {.root = "c.org/"}, "c.org/", ""},
        {"a named nickname wins", file, {.root = "a.org/", .nickname = "Mirror"}, "a.org/", "Mirror"},
    };
    for (const Case& c : cases) {
        // Passing std::nullopt runs Resolve as if there were no settings file.
        const settings::Resolved resolved = settings::Resolve(c.read, c.overrides);
        EXPECT_EQ(resolved.root, c.root) << c.what;
        EXPECT_EQ(resolved.nickname, c.nickname) << c.what;
    }
}

// The table shows what NormalisedRoot accepts and what it refuses. Outer spaces are trimmed, one
// http or https scheme of any case is dropped, and a slash is added at the end; the host keeps its
// case, and "%20" is kept. It refuses a second or another scheme, a leading slash, an empty root,
// inner spaces, a query, a fragment, a backslash, an empty or non-numeric port, a bare "%", and a
// non-ASCII letter.
TEST(RootUrls, ARootTypedTakesTheFormTheAddressesAreBuiltFromOrIsRefused) {
    const struct {
        const char* typed;
        const char* root;  // nullptr: refused
    } cases[] = {
        {"mySite/", "mySite/"},
        {"example.com/apps", "example.com/apps/"},
        {"https://example.com/apps/", "example.com/apps/"},
        {"HTTP://Example.com", "Example.com/"},
        {"  dl.example.org/a b%20c/ ", nullptr},
        {"  dl.example.org/a%20c ", "dl.example.org/a%20c/"},
        {"localhost:8080/r", "localhost:8080/r/"},
        {"[2001:db8::1]:443/r/", "[2001:db8::1]:443/r/"},
        {"user.name-1_~!$&'()*+,;=.example/p:@x/", "user.name-1_~!$&'()*+,;=.example/p:@x/"},
        {"https://https://example.com/", nullptr},
        {"ftp://example.com/", nullptr},
        {"//example.com/", nullptr},
        {"/apps/", nullptr},
        {"", nullptr},
        {"https://", nullptr},
        {"my site/", nullptr},
        {"example.com/a?b=1", nullptr},
        {"example.com/#top", nullptr},
        {"example.com\\apps", nullptr},
        {"example.com:/", nullptr},
        {"example.com:8o/", nullptr},
        {"example.com/50%/", nullptr},
        {"b\u00fccher.de/", nullptr},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const settings::TypedRoot root = settings::NormalisedRoot(typed);
        // A refused root is handed back as typed, with usable false, so a caller can show the user
        // what was refused.
        EXPECT_EQ(root.usable, c.root != nullptr) << c.typed;
        EXPECT_EQ(root.root, c.root ? QString::fromUtf8(c.root) : typed) << c.typed;
        // changed is true only for a usable root that differs from the typed text:
        // "example.com/apps" becomes "example.com/apps/" and is changed, while "mySite/" is not.
        EXPECT_EQ(root.changed, c.root && typed != QString::fromUtf8(c.root)) << c.typed;
    }
}

TEST(ResolvedSettings, ANamedRootIsTakenAsTheAddressesNeedItAndTheUserToldWhenItChanged) {
    const settings::ReadValues file = FileWithRoots({"a.org/", "b.org/"}, {"A", "B"}, 1);
    struct Case {
        QString named;
        QString root;
        QString nickname;
        QString note;
        bool refused;
    } cases[] = {
        {"a.org/", "a.org/", "A", "", false},
        {"https://a.org", "a.org/", "A", settings::RootChangedText(1, "https://a.org", "a.org/"), false},
        {"a b.org", "a b.org", "", settings::RootRefusedText(1, "a b.org"), true},
    };
    for (const Case& c : cases) {
        settings::ReadValues french = file;
        // The notes are expected in language 1, and this copy gives Resolve that language from the
        // file.
        french.langage = 1;
        const settings::Resolved resolved = settings::Resolve(french, {.root = c.named});
        EXPECT_EQ(resolved.root, c.root) << c.named.toStdString();
        EXPECT_EQ(resolved.nickname, c.nickname) << c.named.toStdString();
        EXPECT_EQ(resolved.rootRefused, c.refused) << c.named.toStdString();
        EXPECT_EQ(settings::RootNote(resolved), c.note) << c.named.toStdString();
    }
    // Without a named root there is nothing to tell, and the note is empty.
    EXPECT_TRUE(settings::RootNote(settings::Resolve(file, {})).isEmpty());
    // This checks the text itself, with the typed root quoted, and not only that it agrees with
    // its builder.
    EXPECT_TRUE(settings::RootChangedText(1, "x", "y").startsWith(QString::fromUtf8("L'URL racine « x »")));
}

// The run's language wins, then the file's, unless the file asks for automatic, when the
// preferred-language list decides. With "fr-CH" preferred, automatic and no file both give 1. The
// list is replaced so the machine running the test does not matter, and reset at the end.
TEST(ResolvedSettings, TheLanguageIsTheRunsTheFilesOrTheSystems) {
    AutoLangModule::SetPreferredLanguagesSource([] { return QStringList{"fr-CH"}; });
    settings::ReadValues german;
    german.langage = 2;
    settings::ReadValues automatic = german;
    automatic.automatic = true;
    // Cleared first so the last check shows that Resolve left the flag as it was.
    AutoLangModule::Automatic = false;

    EXPECT_EQ(settings::Resolve(std::nullopt, {}).language, 1);
    EXPECT_EQ(settings::Resolve(german, {}).language, 2);
    EXPECT_EQ(settings::Resolve(automatic, {}).language, 1);
    EXPECT_EQ(settings::Resolve(german, {.language = 0}).language, 0);
    EXPECT_FALSE(AutoLangModule::Automatic) << "resolving changes no module state";
    AutoLangModule::SetPreferredLanguagesSource({});
}

// The choice of signatures: a line at the end of the settings file only when it is not DSA alone, so
// that a file of DSA is byte for byte the file of before, and older files (and programs) read on.
TEST(ResolvedSettings, TheSignaturesAreTheRunsTheFilesOrDsaAlone) {
    settings::Values values;
    values.roots.RootAdr = {"mySite/"};
    values.roots.NickName = {"Site"};
    // With signatures left as they are, the text has no Signatures line, and parsing it gives no
    // choice, which Resolve takes as kDsa.
    const QByteArray dsa = settings::Format(values);
    EXPECT_FALSE(dsa.contains("Signatures"));
    EXPECT_FALSE(settings::Parse(dsa).signatures.has_value());
    EXPECT_EQ(settings::Resolve(settings::Parse(dsa), {}).signatures, settings::Signatures::kDsa);

    for (const auto choice : {settings::Signatures::kBoth, settings::Signatures::kEdDsa}) {
        values.signatures = choice;
        const QByteArray text = settings::Format(values);
        // Any other choice appends exactly a "Signatures" line and its name after the DSA text, so
        // everything before it parses as it did.
        EXPECT_EQ(text, dsa + "Signatures\n" + settings::SignaturesName(choice).toUtf8() + "\n");
        const settings::ReadValues read = settings::Parse(text);
        EXPECT_EQ(read.signatures, choice);
        EXPECT_EQ(read.roots->RootAdr, values.roots.RootAdr) << "the values before it read as before";
        EXPECT_EQ(settings::Resolve(read, {}).signatures, choice);
        // The run's choice beats the file's.
        EXPECT_EQ(settings::Resolve(read, {.signatures = settings::Signatures::kDsa}).signatures,
                  settings::Signatures::kDsa);
    }
    // An unknown name under Signatures leaves the choice unset.
    EXPECT_FALSE(settings::Parse(dsa + "Signatures\nrsa\n").signatures.has_value()) << "a choice not known";
    EXPECT_EQ(settings::Resolve(std::nullopt, {}).signatures, settings::Signatures::kDsa);

    const struct {
        const char* name;
        std::optional<settings::Signatures> choice;
    } names[] = {{"dsa", settings::Signatures::kDsa},
                 {"Both", settings::Signatures::kBoth},
                 {"eddsa", settings::Signatures::kEdDsa},
                 {"ed25519", std::nullopt},
                 {"", std::nullopt}};
    // The known names give their choice; "ed25519" and the empty name give std::nullopt.
    for (const auto& n : names) EXPECT_EQ(settings::SignaturesNamed(n.name), n.choice) << n.name;
}

// A framework folder is accepted only if it exists inside a folder named "Sparkle Cocoa". The
// framework with or without its slash, or that folder itself, all resolve to the framework path
// with a slash. A framework elsewhere, one the file marks unknown, or one removed since all give
// "".
TEST(ResolvedSettings, TheSparkleFrameworkIsAcceptedOnlyInsideASparkleCocoaFolder) {
    QTemporaryDir work;
    const QString cocoa = work.filePath("Sparkle Cocoa") + "/";
    const QString framework = cocoa + "Sparkle.framework/";
    ASSERT_TRUE(QDir().mkpath(framework));
    // A real framework outside "Sparkle Cocoa", so its refusal comes from where it is, not from
    // being missing.
    ASSERT_TRUE(QDir().mkpath(work.filePath("Elsewhere/Sparkle.framework")));
    settings::ReadValues stored;
    stored.sparkleFolderPath = framework;

    EXPECT_EQ(settings::Resolve(stored, {}).frameworkFolder, framework);
    EXPECT_EQ(settings::Resolve(stored, {.sparkle = framework.chopped(1)}).frameworkFolder, framework);
    EXPECT_EQ(settings::Resolve(std::nullopt, {.sparkle = cocoa}).frameworkFolder, framework)
        << "the folder that holds the framework names it too";
    EXPECT_EQ(settings::Resolve(stored, {.sparkle = work.filePath("Elsewhere")}).frameworkFolder, "");
    stored.sparkleFolderKnown = false;
    EXPECT_EQ(settings::Resolve(stored, {}).frameworkFolder, "") << "a folder the file marks unknown";
    stored.sparkleFolderKnown = true;
    ASSERT_TRUE(QDir(framework).removeRecursively());
    EXPECT_EQ(settings::Resolve(stored, {}).frameworkFolder, "") << "a folder that has gone";
}

}  // namespace
