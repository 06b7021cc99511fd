/*
 * Tests how the application saves its settings to a text file on quit and reads them back at
 * start-up. The file holds one value per line, read by position. The fixture empties the settings
 * folder before each test and fixes the preferred language. Its helpers write raw bytes to the
 * settings path or read them back. Each test drives the App singleton through Event_Open,
 * WritePreferences, ReadPreferences or DoClose. It then checks the static settings that App,
 * TamselBasic, SparkleModule and AutoLangModule share, the message boxes recorded by
 * ScriptedUserInteraction and the bytes left on disk. Because these are statics, each test sets
 * whatever an earlier test may have left behind.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <functional>

#include "app/app.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "support/fake_network.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"

namespace {

class SettingsFile : public ::testing::Test {
protected:
    // English is preferred so that language-dependent results do not follow the machine's locale.
    // Both the folder and a plain file with the folder's name are removed, since one test puts a
    // plain file there.
    void SetUp() override {
        PreferLanguage("en-GB");
        // The trailing slash lets SettingsPath append the file name directly; chopped(1) drops it
        // again to name the folder itself.
        folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quillmarch/";
        QDir(folder_).removeRecursively();
        QFile::remove(folder_.chopped(1));
    }
    // An empty source undoes PreferLanguage, so no later code keeps a fixed language.
    void TearDown() override { AutoLangModule::SetPreferredLanguagesSource({}); }

    // The tag is captured by value, so the source stays valid after the caller's string is gone.
    static void PreferLanguage(const QString& tag) {
        AutoLangModule::SetPreferredLanguagesSource([tag] { return QStringList{tag}; });
    }
    QString SettingsPath() const { return folder_ + "MacPrefsFeedsmith_IIA.txt"; }

    // An ASSERT failure here returns only from this helper. The QFile destructor closes the file
    // and flushes the bytes before the caller opens the app.
    void Store(const QByteArray& content) const {
        ASSERT_TRUE(QDir().mkpath(folder_));
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A missing or unreadable file and an empty file both give an empty array.
    QByteArray Stored() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Splits on '\n' only, and a trailing newline gives a last empty element. value(n) returns an
    // empty string past the end.
    QStringList StoredLines() const { return QString::fromUtf8(Stored()).split('\n'); }

    QString folder_;
    // The start-up's look at the network interfaces may let pending work run, the answer of an earlier
    // start-up's update check among it: the machine's own interfaces must not decide that.
    FakeNetwork network_;
};

// Every warning in these tests shares the same title, caution icon and single OK button, so only
// the text varies per call.
void ExpectWarning(const platform::MessageBoxRequest& message, const QString& text) {
    EXPECT_EQ(message.text, text);
    EXPECT_EQ(message.title, "Warning !");
    EXPECT_EQ(message.icon, platform::MessageIcon::kCaution);
    EXPECT_EQ(message.buttons, platform::MessageButtons::kOk);
}

// Lines 1 to 15 of a settings file.
QStringList Head(int version) {
    // Each value differs from the default (length 135, units 0, language 0, orientation 1,
    // lowercase false), so reading it can be told apart from keeping the default. The position
    // lines are top first, then left.
    return {"PrefsVersion",
            QString::number(version),
            "Ref Length",
            "120.5",
            "Units",
            "1",
            "Langage",
            "1",
            "Orientation",
            "2",
            "Old MW position",
            "50",
            "60",
            "CheckAtStart",
            "TRUE"};
}

TEST_F(SettingsFile, FirstStartWritesTheDefaults) {
    ScriptedUserInteraction ui;
    // No settings file exists yet, so opening writes the defaults.
    App::Instance().Event_Open();

    const MW& mw = MW::Instance();
    // In a version 4 file the line after CheckAtStart holds the last root index, not the root
    // count: one root is written as "0". Root and nickname pairs follow, then the selected index,
    // the Sparkle-known flag, the Sparkle path and the automatic-language flag. The empty last
    // element makes the file end with '\n'. The length has five decimals, and booleans are
    // lowercase.
    const QString expected = QStringList{"PrefsVersion",
                                         "4",
                                         "Ref Length",
                                         "135.00000",
                                         "Units",
                                         "0",
                                         "Langage",
                                         "0",
                                         "Orientation",
                                         "1",
                                         "Old MW position",
                                         QString::number(mw.y()),
                                         QString::number(mw.x()),
                                         "CheckAtStart",
                                         "false",
                                         "0",
                                         "mySite/",
                                         "Actual site",
                                         "0",
                                         "true",
                                         "",
                                         "true",
                                         ""}
                                 .join('\n');
    EXPECT_EQ(QString::fromUtf8(Stored()), expected);
    // The flag stays false after a write that succeeded.
    EXPECT_FALSE(App::Instance().PreferencesFileInUse);
}

TEST_F(SettingsFile, EverySettingSurvivesARoundTripWhateverTheLocale) {
    ScriptedUserInteraction ui;
    App& app = App::Instance();
    app.Event_Open();
    // Under German the decimal separator is a comma. The expected texts below show that the length
    // is still written with a point, whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // The roots include non-ASCII text and a root that looks like a number, which a positional
    // reader could mistake for a count.
    const QStringList roots = {"dl.example/apps/", QString::fromUtf8("téléchargement.example/été/"), "42"};
    // Each length is paired with its written form. There is no leading zero before the point, and
    // 12.345678 rounds to five places as 12.34568.
    const std::pair<double, QString> lengths[] = {
        {135.0, "135.00000"}, {0.5, ".50000"}, {12.345678, "12.34568"}, {0.0, ".00000"}};
    for (const auto& [length, written] : lengths) {
        MW& mw = MW::Instance();
        // A known window position gives the position lines fixed values to compare against.
        mw.move(345, 210);
        app.Longueur = length;
        app.Unit = 2;
        app.Orientation = 2;
        TamselBasic::Langage = 2;
        SparkleModule::CheckAtStart = true;
        app.RootAdr = roots;
        app.NickName = {"Main", QString::fromUtf8("Zweiter ü"), "7"};
        app.SelectedRoot = 2;
        TamselBasic::SparkleFolderItemIsKnown = true;
        TamselBasic::SparkleFolderPath = "/home/me/Sparkle Cocoa/";
        AutoLangModule::Automatic = false;
        ASSERT_TRUE(app.WritePreferences());
        EXPECT_FALSE(app.PreferencesFileInUse);
        EXPECT_EQ(StoredLines().value(3), written);
        const int top = mw.y();
        const int left = mw.x();

        // Every setting is overwritten with another value, so only ReadPreferences can bring the
        // stored ones back.
        app.Longueur = 1;
        app.Unit = 0;
        app.Orientation = 1;
        TamselBasic::Langage = 0;
        SparkleModule::CheckAtStart = false;
        app.RootAdr = {"x"};
        app.NickName = {"y"};
        app.SelectedRoot = 0;
        TamselBasic::SparkleFolderItemIsKnown = false;
        TamselBasic::SparkleFolderPath.clear();
        AutoLangModule::Automatic = true;
        app.ReadPreferences();

        EXPECT_NEAR(app.Longueur, length, 1e-5);
        // Scale is derived from the length as Longueur / 500, for example 135 / 500 = 0.27.
        EXPECT_NEAR(app.Scale, length / 500, 1e-7);
        EXPECT_EQ(app.Unit, 2);
        EXPECT_EQ(app.Orientation, 2);
        EXPECT_EQ(TamselBasic::Langage, 2);
        // The top read back is raised to at least 100, so a window written at y = 50 reads as 100.
        EXPECT_EQ(TamselBasic::MWTop, std::max(100, top));
        EXPECT_EQ(TamselBasic::MWLeft, left);
        EXPECT_TRUE(SparkleModule::CheckAtStart);
        EXPECT_EQ(app.RootAdr, roots);
        EXPECT_EQ(app.NickName, (QStringList{"Main", QString::fromUtf8("Zweiter ü"), "7"}));
        EXPECT_EQ(app.SelectedRoot, 2);
        // The root and nickname at SelectedRoot (index 2) are copied into StrBBB and
        // ServerNickName.
        EXPECT_EQ(TamselBasic::StrBBB, "42");
        EXPECT_EQ(TamselBasic::ServerNickName, "7");
        EXPECT_TRUE(TamselBasic::SparkleFolderItemIsKnown);
        EXPECT_EQ(TamselBasic::SparkleFolderPath, "/home/me/Sparkle Cocoa/");
        EXPECT_FALSE(AutoLangModule::Automatic);
        EXPECT_FALSE(app.PreferencesFileInUse);
    }
    // The C locale is restored before the assertion, so tests that run later format numbers as
    // usual.
    QLocale::setDefault(QLocale::c());
    // Only '\n' separates lines in what is written.
    EXPECT_FALSE(Stored().contains('\r'));
}

// One stored file and the state the read is expected to leave.
struct StoredCase {
    const char* name;
    QStringList lines;
    QStringList roots;
    QStringList nickNames;
    int selected;
    bool sparkleKnown;
    QString sparklePath;
    bool automatic;
    int language;  // the system's language is German (2), the stored one French (1)
};

TEST_F(SettingsFile, ALineBreakInsideAValueDoesNotShiftTheLaterValues) {
    ScriptedUserInteraction ui;
    App& app = App::Instance();
    app.Event_Open();
    // The values hold '\n', "\r\n" and U+2028. Written unchanged, any of them would add a line and
    // move every later value by position.
    app.RootAdr = {"first.example/\nsecond line", "other.example/"};
    app.NickName = {"Two\r\nlines", QString::fromUtf8("sep\u2028arated")};
    app.SelectedRoot = 1;
    TamselBasic::SparkleFolderItemIsKnown = true;
    TamselBasic::SparkleFolderPath = "/home/me/Sparkle Cocoa/";
    AutoLangModule::Automatic = false;
    ASSERT_TRUE(app.WritePreferences());

    app.RootAdr.clear();
    app.NickName.clear();
    TamselBasic::SparkleFolderPath.clear();
    AutoLangModule::Automatic = true;
    app.ReadPreferences();
    // No message means the read met no error despite the odd values.
    EXPECT_TRUE(ui.messages.empty());
    // Each break, "\r\n" included, becomes a single space.
    EXPECT_EQ(app.RootAdr, (QStringList{"first.example/ second line", "other.example/"}));
    EXPECT_EQ(app.NickName, (QStringList{"Two lines", "sep arated"}));
    EXPECT_EQ(app.SelectedRoot, 1);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, "/home/me/Sparkle Cocoa/");
    EXPECT_FALSE(AutoLangModule::Automatic);
}

TEST_F(SettingsFile, ReadsEveryFormatVersionByPosition) {
    // Root index 2 means three root and nickname pairs. Then come selected index 1, Sparkle known,
    // a path and automatic language off.
    const QStringList threeRoots =
        Head(4) + QStringList{"2",    "dl.example/a/",       "Alpha", "dl.example/b/",
                              "Beta", "dl.example/c/",       "Gamma", "1",
                              "TRUE", "/opt/Sparkle Cocoa/", "false"};
    // Each version adds lines at the end. Version 1 ends with one root. Version 2 adds the
    // Sparkle-known flag. Version 3 adds the path and the automatic flag. Version 4 adds the root
    // index, nicknames and selection. Lines a version lacks are expected as empty names, the
    // default Sparkle flag or the default automatic flag.
    const StoredCase cases[] = {
        {"version 1",
         Head(1) + QStringList{"files.example/v1/"},
         {"files.example/v1/"},
         {""},
         0,
         true,
         "",
         true,
         1},
        {"version 2",
         Head(2) + QStringList{"files.example/v2/", "false"},
         {"files.example/v2/"},
         {""},
         0,
         false,
         "",
         true,
         1},
        {"version 3",
         Head(3) + QStringList{"files.example/v3/", "true", "/home/me/Sparkle Cocoa/", "false"},
         {"files.example/v3/"},
         {""},
         0,
         true,
         "/home/me/Sparkle Cocoa/",
         false,
         1},
        {"version 4, three roots, the second selected",
         threeRoots,
         {"dl.example/a/", "dl.example/b/", "dl.example/c/"},
         {"Alpha", "Beta", "Gamma"},
         1,
         true,
         "/opt/Sparkle Cocoa/",
         false,
         1},
        {"roots that look like numbers; automatic language",
         Head(4) + QStringList{"1", "2", "3", "4", "5", "0", "true", "/s/", "TRUE"},
         {"2", "4"},
         {"3", "5"},
         0,
         true,
         "/s/",
         true,
         2},
        {"truncated after the check-at-start lines", Head(4), {""}, {""}, 0, false, "", false, 1},
    };

    // With German preferred, the case with automatic language on reads language 2 instead of the
    // stored 1.
    PreferLanguage("de-DE");
    // Every case is stored with each of the three line endings. The reader must accept each one
    // and leave the file as stored.
    for (const QString& lineEnd : {QString("\n"), QString("\r\n"), QString("\r")}) {
        for (const StoredCase& c : cases) {
            // The line end is traced by its length and first character code, since the raw
            // characters would not show in the output.
            SCOPED_TRACE(::testing::Message() << c.name << ", line end " << lineEnd.size() << " "
                                              << static_cast<int>(lineEnd.at(0).unicode()));
            ScriptedUserInteraction ui;
            ui.AnswerMessage(platform::kOKPressed);  // the advice before the check at start, which is on
            // A trailing line end is added, as the writer itself does.
            const QByteArray content = (c.lines.join(lineEnd) + lineEnd).toUtf8();
            Store(content);
            // The path is static and the app is a singleton: clearing it keeps a case that stores
            // no path from passing on the previous case's value.
            TamselBasic::SparkleFolderPath.clear();
            App& app = App::Instance();
            app.Event_Open();
            // The only message is the update advice, because Head stores CheckAtStart as TRUE.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, SparkleModule::StrWarningForUpdate);

            EXPECT_EQ(app.RootAdr, c.roots);
            EXPECT_EQ(app.NickName, c.nickNames);
            EXPECT_EQ(app.SelectedRoot, c.selected);
            EXPECT_EQ(TamselBasic::StrBBB, c.roots.at(c.selected));
            EXPECT_EQ(TamselBasic::ServerNickName, c.nickNames.at(c.selected));
            EXPECT_EQ(TamselBasic::SparkleFolderItemIsKnown, c.sparkleKnown);
            EXPECT_EQ(TamselBasic::SparkleFolderPath, c.sparklePath);
            EXPECT_EQ(AutoLangModule::Automatic, c.automatic);
            EXPECT_EQ(TamselBasic::Langage, c.language);
            EXPECT_TRUE(SparkleModule::CheckAtStart);  // "TRUE"
            EXPECT_DOUBLE_EQ(app.Longueur, 120.5);
            EXPECT_EQ(app.Unit, 1);
            EXPECT_EQ(app.Orientation, 2);
            EXPECT_EQ(TamselBasic::MWTop, 100);  // 50 in the file is raised
            EXPECT_EQ(TamselBasic::MWLeft, 60);
            EXPECT_FALSE(app.PreferencesFileInUse);
            EXPECT_EQ(Stored(), content);  // a file read without trouble is not rewritten
        }
    }
}

TEST_F(SettingsFile, ASelectedRootBeyondTheListIsAReadErrorThatKeepsTheRootsRead) {
    Store((Head(4) + QStringList{"1", "dl.example/a/", "Alpha", "dl.example/b/", "Beta", "5", "true",
                                 "/opt/Sparkle Cocoa/", "false"})
              .join('\n')
              .toUtf8());
    ScriptedUserInteraction ui;
    // One OK answers the read error and the other answers the update advice.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    App& app = App::Instance();
    app.Event_Open();

    // The check at start, on in the lines read before the error, shows its advice after the error.
    ASSERT_EQ(ui.messages.size(), 2u);
    ExpectWarning(ui.messages[0], "MacPrefsFeedsmith_IIA.txt. Read error.");
    EXPECT_EQ(ui.messages[1].text, SparkleModule::StrWarningForUpdate);
    EXPECT_EQ(app.RootAdr, (QStringList{"dl.example/a/", "dl.example/b/"}));
    EXPECT_EQ(app.NickName, (QStringList{"Alpha", "Beta"}));
    // After the error, the selection falls back to the first root that was read.
    EXPECT_EQ(app.SelectedRoot, 0);
    EXPECT_EQ(TamselBasic::StrBBB, "dl.example/a/");
    EXPECT_EQ(TamselBasic::ServerNickName, "Alpha");
    EXPECT_TRUE(TamselBasic::SparkleFolderItemIsKnown);  // not read: still the start-up value
    EXPECT_TRUE(TamselBasic::SparkleFolderPath.isEmpty());
    // The automatic-language flag is read where reading stopped: the line after the bad index says "true".
    EXPECT_TRUE(AutoLangModule::Automatic);
    // With automatic language on and the fixture's en-GB preference, the active language is 0, not
    // the stored 1.
    EXPECT_EQ(TamselBasic::Langage, 0);

    // The rewrite holds what was read so far, with a usable selection.
    const QStringList lines = StoredLines();
    EXPECT_EQ(lines.value(7), "1");
    EXPECT_EQ(lines.mid(15), (QStringList{"1", "dl.example/a/", "Alpha", "dl.example/b/", "Beta", "0", "true",
                                          "", "true", ""}));
}

TEST_F(SettingsFile, ARootCountTheFileCannotHoldIsAReadError) {
    // One count is far more than the rest of the file can hold, and one is negative. Both must be
    // rejected before any root is read.
    for (const char* count : {"99999999", "-1"}) {
        SCOPED_TRACE(count);
        const QStringList rest = {count, "dl.example/a/", "Alpha", "0", "true", "/s/", "true"};
        Store((Head(4) + rest).join('\n').toUtf8());
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
        App& app = App::Instance();
        app.Event_Open();

        ASSERT_EQ(ui.messages.size(), 2u);
        ExpectWarning(ui.messages[0], "MacPrefsFeedsmith_IIA.txt. Read error.");
        EXPECT_EQ(ui.messages[1].text, SparkleModule::StrWarningForUpdate);
        EXPECT_EQ(app.RootAdr, QStringList{"mySite/"});
        EXPECT_EQ(app.NickName, QStringList{"Actual site"});
        EXPECT_EQ(app.SelectedRoot, 0);
        // Nothing from the rejected part is kept: the rewrite holds the single default root and
        // its nickname.
        EXPECT_EQ(StoredLines().mid(15, 3), (QStringList{"0", "mySite/", "Actual site"}));
    }
}

TEST_F(SettingsFile, AFolderInPlaceOfTheFileShowsTheFileErrorAndKeepsTheDefaults) {
    // mkpath makes a folder at the file's own path.
    ASSERT_TRUE(QDir().mkpath(SettingsPath()));
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    App& app = App::Instance();
    app.Event_Open();

    // Once for the reading, once for the rewrite that cannot replace a folder.
    ASSERT_EQ(ui.messages.size(), 2u);
    ExpectWarning(ui.messages[0], "MacPrefsFeedsmith_IIA.txt: File in use");
    ExpectWarning(ui.messages[1], "MacPrefsFeedsmith_IIA.txt: File in use");
    EXPECT_EQ(app.RootAdr, QStringList{"mySite/"});
    EXPECT_DOUBLE_EQ(app.Longueur, 135.0);
    // The failed rewrite leaves the folder in place.
    EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
}

TEST_F(SettingsFile, APipeOrAnOversizedFileIsNotReadAndTheDefaultsAreInUse) {
    ASSERT_TRUE(QDir().mkpath(folder_));
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        QString message;
    } cases[] = {
        // Nobody writes to the pipe: opening it must not wait for a writer.
        {"a pipe",
         [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         " is not a regular file (it is a pipe, a device or a socket): it is not read."},
        {"a file larger than 1 MB",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The head is valid, so a read of this file would show as a length of 120.5.
             file.write(Head(4).join('\n').toUtf8() + '\n');
             ASSERT_TRUE(file.resize((1 << 20) + 1));  // sparse beyond the settings
         },
         " is larger than 1 MB, far more than settings take: it is not read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case made, so each case starts with no entry at the path.
        QFile::remove(SettingsPath());
        c.make(SettingsPath());
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        App& app = App::Instance();
        app.Event_Open();
        ASSERT_EQ(ui.messages.size(), 1u);
        // These messages name the full path, unlike the others, which name the file alone.
        ExpectWarning(ui.messages[0], "The settings file " + SettingsPath() + c.message);
        EXPECT_EQ(app.RootAdr, QStringList{"mySite/"});
        EXPECT_DOUBLE_EQ(app.Longueur, 135.0);  // not the file's 120.5
        // The defaults are written in its place, as for a missing file.
        EXPECT_TRUE(QFileInfo(SettingsPath()).isFile());
        // The defaults take far fewer than 1000 bytes, so this is a fresh file and not the
        // enlarged one.
        EXPECT_LT(QFileInfo(SettingsPath()).size(), 1000);
    }
}

TEST_F(SettingsFile, AWriteIntoAMissingFolderShowsTheErrorAndReturnsFalse) {
    QFile plain(folder_.chopped(1));  // the settings folder replaced by a plain file
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    App& app = App::Instance();
    app.Event_Open();  // no file to read: the defaults are written, which fails
    EXPECT_FALSE(app.WritePreferences());
    // A failed write sets the in-use flag, which stays false after a good write.
    EXPECT_TRUE(app.PreferencesFileInUse);

    // One message comes from the write during Event_Open and one from the explicit call.
    ASSERT_EQ(ui.messages.size(), 2u);
    ExpectWarning(ui.messages[0], "MacPrefsFeedsmith_IIA.txt: Destination does not exist");
    ExpectWarning(ui.messages[1], "MacPrefsFeedsmith_IIA.txt: Destination does not exist");
}

// Limits the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the limit fails instead of ending the process. Only
    // the soft limit is lowered, and both the old limit and the old handler are saved.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit and the signal handler saved by the constructor, so later writes in the
    // process are not limited.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// The limit is applied only around the write, so the file already on disk must survive a write
// that cannot complete.
TEST_F(SettingsFile, AFailedWriteLeavesTheEarlierFileWhole) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    App& app = App::Instance();
    app.Event_Open();
    const QByteArray earlier = Stored();
    // The defaults were written at start-up, so there is an earlier file to protect.
    ASSERT_FALSE(earlier.isEmpty());

    // The change makes the new content differ from the earlier one, so an overwrite would show.
    TamselBasic::Langage = 2;
    bool written = true;
    {
        // Sixteen bytes is less than any full settings file, so the write must hit the limit.
        FileSizeLimit limit(16);
        // The inner scope lifts the limit before the checks below run.
        written = app.WritePreferences();
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(ui.messages.size(), 1u);
    ExpectWarning(ui.messages[0],
                  "MacPrefsFeedsmith_IIA.txt: The file would be larger than the file-size "
                  "limit set for this program (ulimit -f).");
    EXPECT_EQ(Stored(), earlier);
    // No partial or temporary file is left beside the settings file, hidden ones included.
    EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"MacPrefsFeedsmith_IIA.txt"});
}

TEST_F(SettingsFile, EveryQuitRewritesTheFile) {
    ScriptedUserInteraction ui;
    App& app = App::Instance();
    app.Event_Open();
    TamselBasic::Langage = 1;
    SparkleModule::CheckAtStart = true;
    // The assertion expects DoClose to return false here.
    EXPECT_FALSE(app.DoClose());
    // Index 7 is the language value and index 14 the check-at-start value, both rewritten from the
    // values changed before the quit.
    EXPECT_EQ(StoredLines().value(7), "1");
    EXPECT_EQ(StoredLines().value(14), "true");
}

}  // namespace
