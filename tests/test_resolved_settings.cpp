// The settings a run works with: the settings file's values under those named for the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "logic/l10n/auto_lang_module.h"
#include "logic/settings/resolved_settings.h"
#include "support/qt_printers.h"

namespace {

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
        const settings::Resolved resolved = settings::Resolve(c.read, c.overrides);
        EXPECT_EQ(resolved.root, c.root) << c.what;
        EXPECT_EQ(resolved.nickname, c.nickname) << c.what;
    }
}

TEST(ResolvedSettings, TheLanguageIsTheRunsTheFilesOrTheSystems) {
    AutoLangModule::SetPreferredLanguagesSource([] { return QStringList{"fr-CH"}; });
    settings::ReadValues german;
    german.langage = 2;
    settings::ReadValues automatic = german;
    automatic.automatic = true;
    AutoLangModule::Automatic = false;

    EXPECT_EQ(settings::Resolve(std::nullopt, {}).language, 1);
    EXPECT_EQ(settings::Resolve(german, {}).language, 2);
    EXPECT_EQ(settings::Resolve(automatic, {}).language, 1);
    EXPECT_EQ(settings::Resolve(german, {.language = 0}).language, 0);
    EXPECT_FALSE(AutoLangModule::Automatic) << "resolving changes no module state";
    AutoLangModule::SetPreferredLanguagesSource({});
}

TEST(ResolvedSettings, TheSparkleFrameworkIsAcceptedOnlyInsideASparkleCocoaFolder) {
    QTemporaryDir work;
    const QString cocoa = work.filePath("Sparkle Cocoa") + "/";
    const QString framework = cocoa + "Sparkle.framework/";
    ASSERT_TRUE(QDir().mkpath(framework));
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
