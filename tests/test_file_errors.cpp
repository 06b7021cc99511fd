/*
 * Checks how App::CheckFileError reports a file-operation code. For each code other than
 * files::kNoError it shows one caution message with a single OK button, titled in the interface
 * language, and returns false. That message's text is the path's last component, a colon and the
 * code's text. For kNoError it shows nothing and returns true. The texts come from the TamselBasic
 * catalogue, so each test picks a language first, and a ScriptedUserInteraction records the
 * messages and answers them from its script.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "app/app.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/scripted_user_interaction.h"
#include "util/files.h"

namespace {

const QString kSettingsFile = "/home/me/.config/Quillmarch/MacPrefsFeedsmith_IIA.txt";

// Stores the language index and then calls SetLangage to load its texts; 0 gives the English texts
// and 1 the French ones, as the expected strings below show.
void Apply(int language) {
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();
}

TEST(CheckFileError, ShowsTheTextOfEachCodeUnderACautionTitle) {
    Apply(0);
    // Codes from files:: and raw errno values share one table. Both access-denied codes share one
    // text. A code with no text of its own, such as EIO or -36, falls back to the generic I/O text
    // with its number in brackets: "(5)." or "(-36).".
    const std::pair<int, QString> cases[] = {
        {files::kDestinationDoesNotExist, "Destination does not exist"},
        {files::kFileNotFound, "File not found"},
        {files::kAccessDenied, "Access denied. Adjust your access right in folder "},
        {files::kSystemAccessDenied, "Access denied. Adjust your access right in folder "},
        {files::kNotEnoughMemory, "Out of memory"},
        {files::kFileInUse, "File in use"},
        {files::kInvalidName, "Invalid name"},
        {EFBIG, "The file would be larger than the file-size limit set for this program (ulimit -f)."},
        {ENOSPC, "There is not enough space left on the disk."},
        {EIO, "Unknown error I/O  (5)."},
        {-36, "Unknown error I/O  (-36)."},
    };
    for (const auto& [code, text] : cases) {
        // A fresh recorder per case, so messages holds only this code's message and the one
        // scripted OK answer is used by it.
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        EXPECT_FALSE(App::Instance().CheckFileError(kSettingsFile, code)) << code;
        ASSERT_EQ(ui.messages.size(), 1u);
        // Only the file name is shown: the folders of kSettingsFile are dropped before the name is
        // joined to the text with ": ".
        EXPECT_EQ(ui.messages[0].text, "MacPrefsFeedsmith_IIA.txt: " + text);
        EXPECT_EQ(ui.messages[0].title, "Warning !");
        EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::kCaution);
        EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::kOk);
    }
}

TEST(CheckFileError, NoErrorShowsNothing) {
    Apply(0);
    ScriptedUserInteraction ui;
    EXPECT_TRUE(App::Instance().CheckFileError(kSettingsFile, files::kNoError));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(CheckFileError, SpeaksTheInterfaceLanguageAndNamesAFolderByItsName) {
    Apply(1);
    ScriptedUserInteraction ui;
    // Two answers are scripted because each of the two calls below shows one message.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    App::Instance().CheckFileError(kSettingsFile, files::kFileInUse);
    // A path ending in a slash still yields its last folder name, "Sparkle Cocoa", not an empty
    // one; code 5 gets the generic I/O text, here in French.
    App::Instance().CheckFileError("/home/me/Sparkle Cocoa/", 5);
    EXPECT_EQ(ui.MessageTexts(), (QStringList{"MacPrefsFeedsmith_IIA.txt: Fichier en cours d'utilisation",
                                              "Sparkle Cocoa: Erreur inconnue E/S  (5)."}));
    EXPECT_EQ(ui.messages[0].title, "Attention !");
}

}  // namespace
