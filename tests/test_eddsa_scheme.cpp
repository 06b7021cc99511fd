// The EdDSA signature scheme: RFC 8032's vectors, the signature that the update framework's own ed25519
// code makes of a fixture from the key in both export forms, key files made and read, the keys and
// signatures it refuses; signatures checked by the openssl command too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "logic/signature/file_digest.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"

namespace {

using signature::PrivateKeyProblem;

const signature::Scheme& kEd = signature::EdDsa();
const QString kFixtures = QStringLiteral(TEST_SOURCE_DIR "/fixtures/");
const QString kSparkle = kFixtures + "sparkle-eddsa/";

// Only the permission bits are kept, setuid, setgid and sticky included, so 0600 is compared
// without the file-type bits; stat follows links, and the -1 on any failure keeps a missing file
// from matching any mode.
int Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777)
                                                                   : -1;
}

// The older export of a seed's key: SHA-512 of the seed, clamped, then the public key.
QByteArray ExpandedKey(const QByteArray& seed, const QByteArray& publicKey) {
    QByteArray expanded = QCryptographicHash::hash(seed, QCryptographicHash::Sha512);
    // Clearing the three low bits of the first byte, and clearing the top bit of the last byte
    // while setting the bit below it, turns a first byte of 0xFF into 0xF8 and a last byte of 0x00
    // into 0x40; the 64 hashed bytes plus the 32 of the public key make the 96-byte form.
    expanded[0] = static_cast<char>(expanded[0] & 248);
    expanded[31] = static_cast<char>((expanded[31] & 127) | 64);
    return expanded + publicKey;
}

// The openssl command's own check of an ed25519 signature over the file's bytes.
bool OpenSslVerifies(const QString& file, const QString& signatureBase64, const QByteArray& publicKeyBase64,
                     const QString& work) {
    // The fixed prefix joined to the 32 raw key bytes makes the body that the PEM armour below
    // base64-encodes, so openssl reads the key without the scheme's own parsing.
    const QByteArray spki =
        QByteArray::fromHex("302a300506032b6570032100") + QByteArray::fromBase64(publicKeyBase64);
    fixture::WriteFile(work + "public.pem",
                       "-----BEGIN PUBLIC KEY-----\n" + spki.toBase64() + "\n-----END PUBLIC KEY-----\n");
    // The files sit in the work folder under fixed names, so each call overwrites the key and
    // signature of the call before it.
    fixture::WriteFile(work + "signature.bin", QByteArray::fromBase64(signatureBase64.toLatin1()));
    QProcess process;
    // -rawin makes openssl take the file's bytes as the message itself rather than as a digest,
    // which ed25519 needs.
    process.start("openssl", {"pkeyutl", "-verify", "-pubin", "-inkey", work + "public.pem", "-rawin", "-in",
                              file, "-sigfile", work + "signature.bin"});
    // If openssl cannot be started, waitForFinished returns false, so a missing command counts as
    // a failed check and not as a pass; -1 waits with no time limit.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

TEST(EdDsaScheme, NamesWhatTheFrameworksTwoXReleasesLookFor) {
    EXPECT_EQ(kEd.Name(), "EdDSA");
    EXPECT_EQ(kEd.PrivateKeyFileName(), "eddsa_priv.key");
    EXPECT_EQ(kEd.InfoPlistKey(), "SUPublicEDKey");
    EXPECT_EQ(kEd.FeedAttribute(), "sparkle:edSignature");
    EXPECT_TRUE(kEd.PublicKeyFileName().isEmpty()) << "the Info.plist entry holds the key";
    // The bundle path plays no part here: the key comes from the Info.plist text, with the
    // surrounding spaces and line end trimmed.
    EXPECT_EQ(kEd.PublicKeyOfBundle("/any/My App.app/", "  RmowJqUbpzNxzm1w+CpSxwJJJISuHtRCL47CGU3yoys=\n"),
              "RmowJqUbpzNxzm1w+CpSxwJJJISuHtRCL47CGU3yoys=");
}

// Each vector signed from its seed and from the expanded key that older exports hold.
TEST(EdDsaScheme, SignsRfc8032sVectorsFromBothKeyForms) {
    QFile vectors(kFixtures + "rfc8032-ed25519.txt");
    ASSERT_TRUE(vectors.open(QIODevice::ReadOnly));
    QTemporaryDir work;
    const QString message = work.filePath("message");
    int tested = 0;
    // Each line holds a name, the seed, the public key, the message and the signature, all but the
    // name in hex.
    for (const QByteArray& line : vectors.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Comment lines and any line without exactly five fields, such as the empty piece after
        // the final line end, are skipped and not counted.
        if (line.startsWith('#') || fields.size() != 5) continue;
        SCOPED_TRACE(fields[0].toStdString());
        const QByteArray seed = QByteArray::fromHex(fields[1]);
        const QByteArray publicKey = QByteArray::fromHex(fields[2]);
        // A dash stands for the empty message, since an empty field would change the field count.
        const QByteArray content = fields[3] == "-" ? QByteArray() : QByteArray::fromHex(fields[3]);
        const QString expected = QString::fromLatin1(QByteArray::fromHex(fields[4]).toBase64());
        // The 1023-byte message shows that the long vector was read whole rather than cut at a
        // line or buffer limit.
        if (fields[0] == "test-1024") {
            EXPECT_EQ(content.size(), 1023);
        }
        fixture::WriteFile(message, content);

        // Ed25519 signing is deterministic, so both key forms must give the same public key and
        // exactly the vector's signature.
        for (const QByteArray& key : {seed.toBase64(), ExpandedKey(seed, publicKey).toBase64()}) {
            EXPECT_EQ(kEd.PublicKeyOf(key), publicKey.toBase64());
            const signature::FileSigning signing = kEd.SignFileWithKey(message, key);
            EXPECT_EQ(signing.keyProblem, PrivateKeyProblem::kNone);
            EXPECT_EQ(signing.signature, expected);
        }
        EXPECT_TRUE(kEd.Verify(message, expected, publicKey.toBase64()));
        // One byte more makes the file differ from what was signed, so the same signature must
        // then fail.
        fixture::WriteFile(message, content + "x");
        EXPECT_FALSE(kEd.Verify(message, expected, publicKey.toBase64())) << "other bytes";
        ++tested;
    }
    // A count below four would mean that lines were skipped as malformed and vectors went
    // untested.
    EXPECT_EQ(tested, 4) << "every vector of the file read";
}

TEST(EdDsaScheme, ReproducesTheFrameworksOwnSignatureFromBothExports) {
    const QString message = kSparkle + "message.bin";
    const QString expected = QString::fromLatin1(fixture::ReadFile(kSparkle + "signature.txt").trimmed());
    const QByteArray publicKey = fixture::ReadFile(kSparkle + "public-key.txt").trimmed();
    for (const char* keyFile : {"private-key-32.txt", "private-key-96.txt"}) {
        SCOPED_TRACE(keyFile);
        EXPECT_EQ(kEd.CheckPrivateKey(kSparkle + keyFile), PrivateKeyProblem::kNone);
        // The key file's text is passed untrimmed, so PublicKeyOf must accept the trailing line
        // end that the fixture holds.
        EXPECT_EQ(kEd.PublicKeyOf(fixture::ReadFile(kSparkle + keyFile)), publicKey);
        const signature::FileSigning signing = kEd.SignFile(message, kSparkle + keyFile);
        EXPECT_EQ(signing.signature, expected);
        EXPECT_FALSE(signing.fileUnreadable);
    }
    EXPECT_TRUE(kEd.Verify(message, expected, publicKey));
    QTemporaryDir work;
    // openssl checks the signature apart from the scheme's own Verify.
    EXPECT_TRUE(OpenSslVerifies(message, expected, publicKey, work.path() + "/"));
}

// The hashes that a release takes while it writes the archive: the nonce's hash is used for the key and the
// length it was taken for, and the signature still comes out byte for byte; any other is left aside.
TEST(EdDsaScheme, SignsAlikeWithTheHashesTakenWhileTheFileWasWritten) {
    const QString message = kSparkle + "message.bin";
    const QByteArray bytes = fixture::ReadFile(message);
    // More than three bytes are needed for changed[1] to exist and for the hash to be fed in more
    // than one piece.
    ASSERT_GT(bytes.size(), 3);
    const QString expected = QString::fromLatin1(fixture::ReadFile(kSparkle + "signature.txt").trimmed());
    const QByteArray publicKey = fixture::ReadFile(kSparkle + "public-key.txt").trimmed();
    // Thirty-two bytes of 's' are a seed other than the fixture's, so hashes taken for it must not
    // be used with the fixture's key.
    const QByteArray otherSeed = QByteArray(32, 's').toBase64();
    QByteArray changed = bytes;
    // Flipping the lowest bit of the second byte keeps the length while changing the content.
    changed[1] = static_cast<char>(changed[1] ^ 1);
    QTemporaryDir work;
    for (const char* keyFile : {"private-key-32.txt", "private-key-96.txt"}) {
        SCOPED_TRACE(keyFile);
        const QByteArray key = fixture::ReadFile(kSparkle + keyFile);
        const struct {
            const char* what;
            QByteArray hashedKey;
            QByteArray hashed;
            bool sameSignature;
        } cases[] = {
            {"the file's bytes, in pieces", key, bytes, true},
            {"another key's hash", otherSeed, bytes, true},
            {"bytes of another length", key, bytes + "x", true},
            // the hash is used: other bytes give another nonce, another signature, still a valid one
            {"other bytes of the same length", key, changed, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            signature::WrittenDigests written(c.hashedKey);
            // The bytes go in at most three at a time, so ten bytes would go in as 3, 3, 3 and 1,
            // and split input must hash as whole input does.
            for (qsizetype at = 0; at < c.hashed.size(); at += 3)
                written.Add(reinterpret_cast<const unsigned char*>(c.hashed.constData()) + at,
                            static_cast<std::size_t>(std::min<qsizetype>(3, c.hashed.size() - at)));
            written.Finish();
            const signature::FileSigning signing = kEd.SignAndVerify(message, key, publicKey, &written);
            // A signature other than the fixture's shows that the written hashes were used; any
            // nonce still yields a valid signature, so openssl accepts every case.
            EXPECT_EQ(signing.signature == expected, c.sameSignature) << signing.signature.toStdString();
            EXPECT_TRUE(OpenSslVerifies(message, signing.signature, publicKey, work.path() + "/"));
        }
        // Checked with a key that is not its own, a signature is not given.
        signature::WrittenDigests written(key);
        written.Add(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size()));
        written.Finish();
        // SignAndVerify checks the result against the public key it is given; here that key is
        // otherSeed's, so the check fails and the signature comes back empty even though the
        // hashes fit the key.
        EXPECT_EQ(kEd.SignAndVerify(message, key, kEd.PublicKeyOf(otherSeed), &written).signature, "");
    }
}

class EdDsaKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The space in the folder name puts paths with spaces into every key test, and the
        // trailing slash is kept because file names are appended straight to it.
        folder = work.path() + "/Sparkle Cocoa/";
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QTemporaryDir work;
    QString folder;
};

// A key made in the 32-byte form, and the same key in the 96-byte form, sign alike as openssl checks.
TEST_F(EdDsaKeys, AKeyMadeInProcessRoundTripsInBothForms) {
    const signature::KeyPairWriting writing = kEd.WriteKeyPair(folder);
    ASSERT_TRUE(writing.written) << writing.failedFile.toStdString() << ": " << writing.reason.toStdString();
    const QString keyFile = folder + "eddsa_priv.key";
    // The private key must be readable and writable by its owner only.
    EXPECT_EQ(Mode(keyFile), 0600);
    // Hidden files are listed too, so a leftover temporary file or a public key file would make
    // this fail.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"eddsa_priv.key"});
    const QByteArray text = fixture::ReadFile(keyFile);
    // The key file is one base64 line ending in one line end.
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.endsWith('\n'));
    const QByteArray seed = QByteArray::fromBase64(text.trimmed());
    ASSERT_EQ(seed.size(), 32);
    const QByteArray publicKey = kEd.PublicKeyOf(text);
    ASSERT_EQ(QByteArray::fromBase64(publicKey).size(), 32);

    // Building the 96-byte form from the freshly made seed checks that the two forms agree for a
    // new key, not only for the fixtures.
    const QByteArray expanded = ExpandedKey(seed, QByteArray::fromBase64(publicKey)).toBase64();
    fixture::WriteFile(work.filePath("older.key"), expanded + "\n", 0600);
    EXPECT_EQ(kEd.PublicKeyOf(expanded), publicKey);

    const QString archive = work.filePath("My App_1.0.zip");
    // 3 << 20 is 3,145,728 bytes, so with "PK" and "end" the archive is 3,145,733 bytes, far
    // larger than the fixture message.
    fixture::WriteFile(archive, QByteArray("PK") + QByteArray(3 << 20, 'x') + "end");
    const signature::FileSigning fromSeed = kEd.SignFile(archive, keyFile);
    const signature::FileSigning fromExpanded = kEd.SignFile(archive, work.filePath("older.key"));
    ASSERT_FALSE(fromSeed.signature.isEmpty());
    // Deterministic signing gives the same text from both forms when they hold the same key.
    EXPECT_EQ(fromExpanded.signature, fromSeed.signature);
    // The signature goes into one feed attribute, so no line end may appear in it.
    EXPECT_FALSE(fromSeed.signature.contains('\n'));
    EXPECT_TRUE(kEd.Verify(archive, fromSeed.signature, publicKey));
    EXPECT_TRUE(OpenSslVerifies(archive, fromSeed.signature, publicKey, work.path() + "/"));

    // A second key is another key; the first stays as it was.
    QTemporaryDir other;
    ASSERT_TRUE(kEd.WriteKeyPair(other.path() + "/").written);
    // Two calls must not make the same key.
    EXPECT_NE(kEd.PublicKeyOf(fixture::ReadFile(other.filePath("eddsa_priv.key"))), publicKey);
    // The folder already holds a key, so writing is refused and the file keeps its first text.
    EXPECT_FALSE(kEd.WriteKeyPair(folder).written);
    EXPECT_EQ(fixture::ReadFile(keyFile), text);
}

TEST_F(EdDsaKeys, AKeyAlreadyThereIsNeverReplaced) {
    for (const bool danglingLink : {false, true}) {
        SCOPED_TRACE(danglingLink ? "a link to nowhere" : "a file");
        QTemporaryDir here;
        const QString key = here.path() + "/eddsa_priv.key";
        if (danglingLink) {
            // A name taken by a link whose target does not exist must also stop the writing,
            // though following the link would find no file.
            ASSERT_EQ(::symlink("/nowhere/key", QFile::encodeName(key).constData()), 0);
        } else {
            fixture::WriteFile(key, "the user's own key");
        }
        const signature::KeyPairWriting writing = kEd.WriteKeyPair(here.path() + "/");
        EXPECT_FALSE(writing.written);
        EXPECT_EQ(writing.failedFile, key);
        EXPECT_FALSE(writing.reason.isEmpty());
        // System is listed so that the dangling link shows up; a single entry means nothing else,
        // temporary or public, was left behind.
        EXPECT_EQ(QDir(here.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"eddsa_priv.key"});
        // A dangling link cannot be read, so the contents are checked only in the case of the
        // file.
        if (!danglingLink) {
            EXPECT_EQ(fixture::ReadFile(key), "the user's own key");
        }
    }
}

// What cannot sign is named for what it is, by both schemes alike where the file itself is the fault.
TEST_F(EdDsaKeys, AKeyThatCannotSignIsNamedForWhatItIs) {
    const QByteArray seedKey = fixture::ReadFile(kSparkle + "private-key-32.txt");
    QByteArray otherHalf =
        QByteArray::fromBase64(fixture::ReadFile(kSparkle + "private-key-96.txt").trimmed());
    // Flipping one bit of the last byte changes the public half only, so the seed hash no longer
    // matches it.
    otherHalf[95] = static_cast<char>(otherHalf[95] ^ 1);
    // Keys that decode but are neither 32 nor 96 bytes, 64 and 31 here, are of the wrong kind;
    // text that does not decode, and a 96-byte key whose halves disagree, are unreadable.
    const struct {
        const char* what;
        QByteArray content;
        PrivateKeyProblem problem;
    } cases[] = {
        {"the seed with spaces and a line end", "  " + seedKey.trimmed() + " \r\n", PrivateKeyProblem::kNone},
        {"not base64", "HlJYk/4f5QPctdvFYqlm3Ch+FOnP9k2buvg2z6ch5E!=\n", PrivateKeyProblem::kUnreadable},
        {"empty", "", PrivateKeyProblem::kUnreadable},
        {"a PEM key", fixture::ReadFile(kFixtures + "sparkle-dsa/test-pubkey.pem"),
         PrivateKeyProblem::kUnreadable},
        {"64 bytes", QByteArray(64, 'k').toBase64(), PrivateKeyProblem::kWrongKind},
        {"31 bytes", QByteArray(31, 'k').toBase64(), PrivateKeyProblem::kWrongKind},
        {"an expanded key with another public key", otherHalf.toBase64(), PrivateKeyProblem::kUnreadable},
    };
    const QString archive = work.filePath("archive.zip");
    fixture::WriteFile(archive, "PK");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = work.filePath("key");
        fixture::WriteFile(key, c.content);
        EXPECT_EQ(kEd.CheckPrivateKey(key), c.problem);
        const signature::FileSigning signing = kEd.SignFile(archive, key);
        EXPECT_EQ(signing.keyProblem, c.problem);
        EXPECT_EQ(signing.signature.isEmpty(), c.problem != PrivateKeyProblem::kNone);
        // PublicKeyOf gives an empty result exactly where the key cannot sign.
        EXPECT_EQ(kEd.PublicKeyOf(c.content).isEmpty(), c.problem != PrivateKeyProblem::kNone);
    }
    // One limit for the key files of every scheme, whatever the file holds.
    fixture::WriteFile(work.filePath("large.key"), seedKey + QByteArray(signature::kLargestKeyFile, '\n'));
    EXPECT_EQ(kEd.CheckPrivateKey(work.filePath("large.key")), PrivateKeyProblem::kTooLarge);
    EXPECT_EQ(kEd.SignFile(archive, work.filePath("large.key")).keyProblem, PrivateKeyProblem::kTooLarge);
    // The DSA scheme gives the same problem for the same file, as the limit is shared.
    EXPECT_EQ(signature::Dsa().CheckPrivateKey(work.filePath("large.key")), PrivateKeyProblem::kTooLarge);
    EXPECT_EQ(kEd.CheckPrivateKey(work.filePath("none.key")), PrivateKeyProblem::kMissing);
    // A folder at the key's path counts as missing, not as unreadable.
    EXPECT_EQ(kEd.CheckPrivateKey(folder), PrivateKeyProblem::kMissing) << "a folder of that name";

    const signature::FileSigning missingFile =
        kEd.SignFile(work.filePath("none.zip"), kSparkle + "private-key-32.txt");
    // A file to sign that is missing is reported apart from any key problem.
    EXPECT_TRUE(missingFile.fileUnreadable);
    EXPECT_TRUE(missingFile.signature.isEmpty());
}

TEST(EdDsaScheme, RefusesWhatIsNotTheSignatureOfTheFile) {
    const QString message = kSparkle + "message.bin";
    const QString good = QString::fromLatin1(fixture::ReadFile(kSparkle + "signature.txt").trimmed());
    const QByteArray publicKey = fixture::ReadFile(kSparkle + "public-key.txt").trimmed();
    QString changed = good;
    // Choosing B when the letter is A makes sure the character changes.
    changed[5] = changed[5] == 'A' ? 'B' : 'A';
    // Line ends inside and after the signature are tolerated; 80 characters fall short of the 88
    // that a 64-byte signature takes in base64.
    const struct {
        const char* what;
        QString file;
        QString signature;
        QByteArray publicKey;
        bool valid;
    } cases[] = {
        {"wrapped", message, good.left(40) + "\n" + good.mid(40) + "\n", publicKey, true},
        {"one letter changed", message, changed, publicKey, false},
        {"cut short", message, good.left(80), publicKey, false},
        {"empty", message, "", publicKey, false},
        {"not base64", message, "not base64 at all!", publicKey, false},
        {"another key", message, good, QByteArray(32, 'k').toBase64(), false},
        {"a key of the wrong size", message, good, publicKey.left(20), false},
        {"no key", message, good, "", false},
        {"another file", kSparkle + "public-key.txt", good, publicKey, false},
        {"a missing file", kSparkle + "none.bin", good, publicKey, false},
    };
    for (const auto& c : cases) EXPECT_EQ(kEd.Verify(c.file, c.signature, c.publicKey), c.valid) << c.what;
}

}  // namespace

namespace {

// An older export whose public half is not its expanded key's: the check of the signature with that half
// fails, so no signature is given out that the application (which names the true half) would refuse, or
// that one naming this half would accept falsely.
TEST(EdDsaScheme, AnExportWhosePublicHalfIsAnotherKeysGivesNoSignature) {
    const QByteArray older =
        QByteArray::fromBase64(fixture::ReadFile(kSparkle + "private-key-96.txt").trimmed());
    ASSERT_EQ(older.size(), 96);
    QByteArray otherPublic = older.right(32);
    // Flipping the lowest bit of the first public byte gives a 96-byte key whose seed half is
    // intact but whose public half is another key's.
    otherPublic[0] = static_cast<char>(otherPublic[0] ^ 0x01);
    const QByteArray mismatched = (older.left(64) + otherPublic).toBase64();
    const QString message = kSparkle + "message.bin";

    const signature::FileSigning signing = kEd.SignFileWithKey(message, mismatched);
    EXPECT_EQ(signing.signature, "");
    // The same export with its own public half still gives the fixture's signature, so the refusal
    // above comes from the mismatch alone.
    const signature::FileSigning intact = kEd.SignFileWithKey(message, older.toBase64());
    EXPECT_EQ(intact.signature.toLatin1(), fixture::ReadFile(kSparkle + "signature.txt").trimmed());
}

}  // namespace
