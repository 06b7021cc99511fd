/*
 * Tests how a release archive gets signed. MW::SignReleaseArchive runs sign_update.rb from the
 * Sparkle folder and checks the signature it prints against the public key in the bundle's
 * resources. When that output does not verify, the archive is signed in process with the Sparkle
 * folder's private key, and only a signature the bundle's key accepts is returned.
 * SignReleaseArchiveTest makes a temporary Sparkle folder whose key pair comes from running
 * generate_keys.rb under ruby, and a release folder holding a bundle and an archive. It then
 * points the global TamselBasic, SparkleModule and MW state at them. Each test plants a signing
 * script, scripts the answers to messages through ScriptedUserInteraction, and checks the
 * signature returned, the messages shown, and MW's Result and AllHints.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/signature/file_digest.h"
#include "logic/signature/signature_scheme.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"

namespace {

// Its test-pubkey.pem does not match the generated key pair, so a bundle carrying it refuses every
// signature the tests can make.
const QString kVectors = QStringLiteral(TEST_SOURCE_DIR "/fixtures/sparkle-dsa/");
// The current signing scripts. The sign_update.rb here prints a signature that verifies with the
// Sparkle folder's key.
const QString kScripts = QStringLiteral(TEST_SOURCE_DIR "/fixtures/sparkle_scripts/");
// Here sign_update.rb is an older script that the cases below expect to print no signature,
// leaving the signing to be done in process.
const QString kLegacyScripts = QStringLiteral(TEST_SOURCE_DIR "/fixtures/legacy_sparkle_scripts/");

// The parent folders are made first, so paths deep inside the bundle can be written directly.
// ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after a
// failed open.
void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Gives an empty array for a file that cannot be opened, so a missing key reads as empty instead
// of failing here.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Sparkle folder with a fresh key pair made by the fixture script, a release folder holding a
// bundle (with the public key in its resources) and the archive, and the main window pointed at them.
class SignReleaseArchiveTest : public ::testing::Test {
protected:
    // The space, the parentheses and the apostrophe in these paths exercise the quoting of every
    // path handed to a command.
    void SetUp() override {
        sparkle = work.filePath("Sparkle Cocoa") + "/";
        release = work.filePath("Rel ease (1)") + "/";
        bundle = release + "Bob's App.app/";
        archive = release + "Bob's_App_1.0.0.zip";
        // Only the Sparkle.framework folder is created. SparkleFolderPath points inside it, while
        // the scripts and keys sit beside it in its parent.
        QDir().mkpath(sparkle + "Sparkle.framework");
        QFile::copy(kScripts + "generate_keys.rb", sparkle + "generate_keys.rb");
        QProcess keys;
        keys.setWorkingDirectory(sparkle);
        // generate_keys.rb writes dsa_priv.pem and dsa_pub.pem into its working directory. SetUp
        // stops if ruby takes longer than 60 seconds or no private key appears.
        keys.start("ruby", {"generate_keys.rb"});
        ASSERT_TRUE(keys.waitForFinished(60000));
        ASSERT_TRUE(QFile::exists(sparkle + "dsa_priv.pem"));

        // The bundle carries the public key of the same pair, so a signature made with the Sparkle
        // folder's private key verifies against the bundle.
        Write(bundle + "Contents/Resources/dsa_pub.pem", Read(sparkle + "dsa_pub.pem"));
        // The archive is 5017 bytes: 17 for the prefix plus 5000 'z' characters.
        Write(archive, QByteArray("PK archive bytes ") + QByteArray(5000, 'z'));
        // A copy of the working script under another name, for the flipping script of a later test
        // to call.
        Write(sparkle + "real_sign_update.rb", Read(kScripts + "sign_update.rb"));

        // SignReleaseArchive reads these globals. Each SetUp points them again at the new
        // temporary folders.
        TamselBasic::SparkleFolderPath = sparkle + "Sparkle.framework/";
        SparkleModule::AppAbsolutePath = release;
        MW& mw = MW::Instance();
        mw.AppFolderItem = bundle;
        mw.PrgName = "Bob's App";
        mw.PrgNameSS = "Bob's_App";
        mw.Version = "1.0.0";
        mw.NewArchive = archive;
    }

    // The Sparkle folder's script is the one run; a script of the same name in the release folder never is.
    void UseSigningScript(const QByteArray& script) {
        Write(sparkle + "sign_update.rb", script);
        // A decoy: had the release folder's script run, it would leave a file named planted there,
        // which the first test checks is absent.
        Write(release + "sign_update.rb", "File.write(File.join(__dir__, 'planted'), 'ran')\n");
    }

    // Deleted with everything in it when the fixture is destroyed.
    QTemporaryDir work;
    QString sparkle, release, bundle, archive;
};

TEST_F(SignReleaseArchiveTest, ASignatureMadeWithTheSparkleFoldersKeyVerifies) {
    UseSigningScript(Read(kScripts + "sign_update.rb"));
    ScriptedUserInteraction ui;
    MW& mw = MW::Instance();
    const QString signature = mw.SignReleaseArchive();
    // No message at all: the script's signature verified, so nothing was reported.
    EXPECT_TRUE(ui.messages.empty()) << ui.MessageTexts().join("|").toStdString();
    EXPECT_FALSE(signature.isEmpty());
    // SignReleaseArchive also leaves the signature, followed by a newline, in MW::Result.
    EXPECT_EQ(signature + "\n", mw.Result);
    EXPECT_TRUE(signature::Dsa().Verify(archive, signature, Read(sparkle + "dsa_pub.pem")));
    EXPECT_FALSE(QFile::exists(release + "dsa_priv.pem"));  // the key was read where it lives
    EXPECT_FALSE(QFile::exists(release + "planted"));
}

// The SHA-1 taken while the archive was written stands for the archive when it is of the archive's length;
// otherwise the archive is read.
TEST_F(SignReleaseArchiveTest, TheDigestTakenWhileWritingIsCheckedInPlaceOfTheArchive) {
    // The archive is first signed from the file itself. The loop then checks how VerifyWritten and
    // SignAndVerify treat a digest of the given bytes, handed in as WrittenDigests.
    const signature::Scheme& dsa = signature::Dsa();
    const QByteArray publicKey = Read(sparkle + "dsa_pub.pem");
    const QByteArray bytes = Read(archive);
    const QString signature = dsa.SignFile(archive, sparkle + "dsa_priv.pem").signature;
    ASSERT_TRUE(dsa.Verify(archive, signature, publicKey));
    QByteArray changed = bytes;
    changed[0] = 'Q';
    // Changing the first byte keeps the length, so that digest is used in place of the archive's
    // and nothing matches. One extra byte changes the length, so the digest is set aside and the
    // archive itself is read, which verifies.
    const struct {
        const char* what;
        QByteArray hashed;
        bool valid;
    } cases[] = {
        {"the archive's bytes", bytes, true},
        {"other bytes of its length", changed, false},
        {"bytes of another length", bytes + "x", true},
    };
    for (const auto& c : cases) {
        // Add is given the bytes as they would be hashed while writing. Finish is called after the
        // last Add and before the digest is checked.
        signature::WrittenDigests written;
        written.Add(reinterpret_cast<const unsigned char*>(c.hashed.constData()),
                    static_cast<std::size_t>(c.hashed.size()));
        written.Finish();
        EXPECT_EQ(dsa.VerifyWritten(archive, signature, publicKey, &written), c.valid) << c.what;
        // SignAndVerify signs by the same digest. With the changed bytes it signs other content,
        // so a plain Verify of the file fails.
        const QString own =
            dsa.SignAndVerify(archive, Read(sparkle + "dsa_priv.pem"), publicKey, &written).signature;
        EXPECT_EQ(dsa.Verify(archive, own, publicKey), c.valid) << c.what;
    }
}

TEST_F(SignReleaseArchiveTest, WithoutAValidScriptSignatureTheArchiveIsSignedInProcess) {
    // Wraps the working script and swaps the ninth character of its output between A and B. The
    // printed signature keeps its form but no longer verifies.
    const QByteArray flipping =
        "out = IO.popen(['ruby', File.join(__dir__, 'real_sign_update.rb'), *ARGV], &:read)\n"
        "out[8] = out[8] == 'A' ? 'B' : 'A'\n"
        "print out\n";
    // In every case the result must be a signature, made in process, that verifies with the
    // bundle's key. Only the failing script also shows a message.
    const struct {
        const char* what;
        QByteArray script;
        QStringList errors;
    } cases[] = {
        {"empty output, as an old script on OpenSSL 3 gives", Read(kLegacyScripts + "sign_update.rb"), {}},
        {"one character changed", flipping, {}},
        {"the script fails", "warn 'no key'\nexit 3\n", {"Error code: 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseSigningScript(c.script);
        ScriptedUserInteraction ui;
        // One OK answer is scripted for each expected message. The silent cases script none.
        for (int i = 0; i < c.errors.size(); ++i) ui.AnswerMessage(platform::kOKPressed);
        MW& mw = MW::Instance();
        // AllHints and Result start out holding text from elsewhere. The in-process note for
        // language 0 must be appended to AllHints.
        mw.AllHints = "Creating signature:";
        mw.Result = "a signature of another command\n";
        const QString signature = mw.SignReleaseArchive();
        EXPECT_EQ(ui.MessageTexts(), c.errors);
        EXPECT_TRUE(
            signature::Dsa().Verify(archive, signature, Read(bundle + "Contents/Resources/dsa_pub.pem")));
        EXPECT_EQ(mw.AllHints, "Creating signature:" + release::SignedInProcessText(0));
    }
}

TEST_F(SignReleaseArchiveTest, ASignatureThatUsersWouldRefuseIsReportedAndNotGiven) {
    // The application carries another public key: neither the script's signature nor the one made
    // in-process with the Sparkle folder's key would be accepted.
    QFile::remove(bundle + "Contents/Resources/dsa_pub.pem");
    QFile::copy(kVectors + "test-pubkey.pem", bundle + "Contents/Resources/dsa_pub.pem");
    // The current script prints a signature the bundle's key refuses, and the old one prints none.
    // Either way the in-process signature, made with the Sparkle folder's key, is refused too.
    for (const QString& script : {kScripts + "sign_update.rb", kLegacyScripts + "sign_update.rb"}) {
        SCOPED_TRACE(script.toStdString());
        UseSigningScript(Read(script));
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        MW& mw = MW::Instance();
        mw.AllHints.clear();
        const QString signature = mw.SignReleaseArchive();
        // Exactly one message, with the caution icon. Nothing is returned and nothing is added to
        // AllHints.
        EXPECT_EQ(ui.MessageTexts(), QStringList{release::NotCorrectlySignedMessage()});
        EXPECT_EQ(ui.messages.back().icon, platform::MessageIcon::kCaution);
        EXPECT_EQ(signature, "");
        EXPECT_EQ(mw.AllHints, "");
    }
}

TEST_F(SignReleaseArchiveTest, APrivateKeyThatCannotSignIsNamedInTheMessage) {
    UseSigningScript(Read(kLegacyScripts + "sign_update.rb"));
    const QString key = sparkle + "dsa_priv.pem";
    // The openssl command line tool writes a password-protected, AES-256 encrypted copy of the
    // generated key to standard output.
    const QByteArray encrypted = [&] {
        QProcess process;
        process.start("openssl", {"pkey", "-in", key, "-aes256", "-passout", "pass:secret"});
        process.waitForFinished(-1);
        return process.readAllStandardOutput();
    }();
    ASSERT_FALSE(encrypted.isEmpty());
    const struct {
        const char* what;
        QByteArray content;  // empty: no key file at all
        signature::PrivateKeyProblem problem;
    } cases[] = {
        {"missing", {}, signature::PrivateKeyProblem::kMissing},
        {"protected by a password", encrypted, signature::PrivateKeyProblem::kEncrypted},
        {"not a key", "just some text\n", signature::PrivateKeyProblem::kUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The key file is removed on each pass and written again only when the case has content,
        // so the missing case leaves no file at all.
        QFile::remove(key);
        if (!c.content.isEmpty()) Write(key, c.content);
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        MW& mw = MW::Instance();
        mw.AllHints.clear();
        // The old script prints no signature, so the key is read in process, and the problem found
        // there is reported.
        EXPECT_EQ(mw.SignReleaseArchive(), "");
        ASSERT_EQ(ui.messages.size(), 1u);
        // The text must equal PrivateKeyProblemText for language 0, and it must hold the key's
        // full path.
        EXPECT_EQ(ui.messages[0].text, release::PrivateKeyProblemText(0, c.problem, key));
        EXPECT_TRUE(ui.messages[0].text.contains(key));
        EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::kCaution);
        EXPECT_EQ(mw.AllHints, "");
    }
}

TEST_F(SignReleaseArchiveTest, TheMessageSpeaksTheInterfaceLanguage) {
    // The script prints only a newline and the bundle's key does not match, so every language ends
    // at the not-correctly-signed message.
    UseSigningScript("puts ''\n");
    QFile::remove(bundle + "Contents/Resources/dsa_pub.pem");
    QFile::copy(kVectors + "test-pubkey.pem", bundle + "Contents/Resources/dsa_pub.pem");
    QStringList texts;
    // The expected phrases below show that languages 0, 1 and 2 are English, French and German.
    for (const int language : {0, 1, 2}) {
        // Langage is global and is left at 2 when this test ends.
        TamselBasic::Langage = language;
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        MW::Instance().SignReleaseArchive();
        ASSERT_EQ(ui.messages.size(), 1u);
        texts << ui.messages.front().text;
    }
    EXPECT_TRUE(texts[0].contains("not correctly signed")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("would refuse this update"));
    EXPECT_TRUE(texts[1].contains(QString::fromUtf8("n'est pas correctement signée")));
    EXPECT_TRUE(texts[1].contains("refuseraient cette mise à jour"));
    EXPECT_TRUE(texts[2].contains("nicht korrekt signiert"));
    EXPECT_TRUE(texts[2].contains(QString::fromUtf8("würden dieses Update ablehnen")));
}

}  // namespace
