// The DSA signature scheme: its names, key pairs and signatures made in-process, checked with the
// openssl command, the update framework's own test vectors and the scheme's verifier.
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "logic/release/signing_texts.h"
#include "logic/signature/file_digest.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"

namespace {

using signature::PrivateKeyProblem;

const signature::Scheme& kDsa = signature::Dsa();

const QString kVectors = QStringLiteral(TEST_SOURCE_DIR "/fixtures/sparkle-dsa/");

// The scheme's check with the public key read from its file.
bool VerifiesWithKeyFile(const QString& file, const QString& signature, const QString& keyPath) {
    return kDsa.Verify(file, signature, signature::ReadKeyFile(keyPath).value_or(QByteArray()));
}

int Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777)
                                                                   : -1;
}

// Runs openssl with the arguments; its standard output, or nothing when it fails.
QByteArray OpenSsl(const QStringList& arguments, bool* ok = nullptr) {
    QProcess process;
    process.start("openssl", arguments);
    const bool done = process.waitForFinished(-1) && process.exitCode() == 0;
    if (ok) *ok = done;
    return done ? process.readAllStandardOutput() : QByteArray();
}

// DSA over the SHA-1 digest of the file, checked by the openssl command.
bool OpenSslVerifies(const QString& file, const QString& signatureBase64, const QString& publicKey,
                     const QString& work) {
    fixture::WriteFile(work + "signature.der", QByteArray::fromBase64(signatureBase64.toLatin1()));
    fixture::WriteFile(work + "digest.bin", OpenSsl({"dgst", "-sha1", "-binary", file}));
    bool ok = false;
    OpenSsl(
        {"dgst", "-sha1", "-verify", publicKey, "-signature", work + "signature.der", work + "digest.bin"},
        &ok);
    return ok;
}

int ParameterBits(const QString& publicKeyPath, const char* name) {
    const QByteArray pem = fixture::ReadFile(publicKeyPath);
    BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    BIGNUM* number = nullptr;
    int bits = -1;
    if (key && EVP_PKEY_get_base_id(key) == EVP_PKEY_DSA && EVP_PKEY_get_bn_param(key, name, &number) == 1)
        bits = BN_num_bits(number);
    BN_free(number);
    EVP_PKEY_free(key);
    return bits;
}

// The names by which the framework finds the key files, the application's key and the feed's signature.
TEST(DsaScheme, NamesWhatTheFrameworksOneXReleasesLookFor) {
    const struct {
        QString name;
        const char* expected;
    } names[] = {
        {kDsa.Name(), "DSA"},
        {kDsa.PrivateKeyFileName(), "dsa_priv.pem"},
        {kDsa.PublicKeyFileName(), "dsa_pub.pem"},
        {kDsa.InfoPlistKey(), "SUPublicDSAKeyFile"},
        {kDsa.InfoPlistValue(), "dsa_pub.pem"},
        {kDsa.FeedAttribute(), "sparkle:dsaSignature"},
    };
    for (const auto& n : names) EXPECT_EQ(n.name, n.expected);
    EXPECT_EQ(&signature::Dsa(), &kDsa) << "one scheme object";
}

TEST(DsaScheme, ChecksTheUpdateFrameworksOwnVectors) {
    const QString file = kVectors + "signed-test-file.txt";
    const QString key = kVectors + "test-pubkey.pem";
    const struct {
        const char* signature;
        QString signedFile;
        bool valid;
    } cases[] = {
        {"MCwCFCIHCIYYkfZavNzTitTW5tlRp/k5AhQ40poFytqcVhIYdCxQznaXeJPJDQ==", file, true},
        {"MC0CFAsKO7cq2q7L5/FWe6ybVIQkwAwSAhUA2Q8GKsE309eugi/v3Kh1W3w3N8c=", file, true},
        {"MC0CFFMF3ha5kjvrJ9JTpTR8BenPN9QUAhUAzY06JRdtP17MJewxhK0twhvbKIE=", file, true},
        // wrapped as the openssl command wraps base64, with the line end the signing script adds
        {"MC0CFAsKO7cq2q7L5/FWe6ybVIQk\nwAwSAhUA2Q8GKsE309eugi/v3Kh1W3w3N8c=\n", file, true},
        {"MCwCFCIHCiYYkfZavNzTitTW5tlRp/k5AhQ40poFytqcVhIYdCxQznaXeJPJDQ==", file,
         false},  // one letter changed
        {"MC0CFAsKO7cq2q7L5/FWe6ybVIQkwAwSAhUA2Q8GKsE309eugi/v3Kh1W3w3N8", file, false},   // cut short
        {"MC0CFFMF3ha5kjvrJ9JTpTR8BenPN9QUAhUAzY06JRdtP17MJewxhK0twhvbKIE=", key, false},  // another file
        {"", file, false},
        {"not base64 at all!", file, false},
        {"MCwCFCIHCIYYkfZavNzTitTW5tlRp/k5AhQ40poFytqcVhIYdCxQznaXeJPJDQ==", kVectors + "missing.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VerifiesWithKeyFile(c.signedFile, QString::fromLatin1(c.signature), key), c.valid)
            << c.signature;
    }
    EXPECT_FALSE(VerifiesWithKeyFile(file, QString::fromLatin1(cases[0].signature), kVectors + "none.pem"));

    // A key file whose lines are indented is still read.
    QTemporaryDir work;
    QByteArray indented;
    for (const QByteArray& line : fixture::ReadFile(key).split('\n')) indented += "    " + line + "\n";
    fixture::WriteFile(work.filePath("indented.pem"), indented);
    EXPECT_TRUE(
        VerifiesWithKeyFile(file, QString::fromLatin1(cases[0].signature), work.filePath("indented.pem")));
}

// The digest that DSA signs: of the whole file however many pieces it is read in, nothing for a file
// that cannot be read.
TEST(FileDigest, IsTheSha1OfTheWholeContent) {
    QTemporaryDir work;
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty", {}},
        {"the signed test file", fixture::ReadFile(kVectors + "signed-test-file.txt")},
        {"over several pieces", QByteArray((2 << 20) + 5, 'q') + "tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::WriteFile(work.filePath("file"), c.content);
        EXPECT_EQ(signature::Sha1OfFile(work.filePath("file")),
                  QCryptographicHash::hash(c.content, QCryptographicHash::Sha1));
    }
    EXPECT_EQ(signature::Sha1OfFile(work.filePath("file")).size(), 20);
    EXPECT_TRUE(signature::Sha1OfFile(work.filePath("none")).isEmpty());
    EXPECT_TRUE(signature::Sha1OfFile(work.path()).isEmpty()) << "a folder";
}

class DsaKeys : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work.path() + "/Sparkle Cocoa/";
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QTemporaryDir work;
    QString folder;
};

TEST_F(DsaKeys, APairMadeInProcessSignsAsTheFrameworkChecks) {
    const signature::KeyPairWriting writing = kDsa.WriteKeyPair(folder);
    ASSERT_TRUE(writing.written) << writing.failedFile.toStdString() << ": " << writing.reason.toStdString();
    EXPECT_EQ(Mode(folder + "dsa_priv.pem"), 0600);
    EXPECT_EQ(ParameterBits(folder + "dsa_pub.pem", OSSL_PKEY_PARAM_FFC_P), 1024);
    EXPECT_EQ(ParameterBits(folder + "dsa_pub.pem", OSSL_PKEY_PARAM_FFC_Q), 160);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"dsa_priv.pem", "dsa_pub.pem"}));
    // The public key is the private key's own.
    EXPECT_EQ(OpenSsl({"pkey", "-in", folder + "dsa_priv.pem", "-pubout"}),
              fixture::ReadFile(folder + "dsa_pub.pem"));

    const QString archive = work.path() + "/My App_1.0.zip";
    fixture::WriteFile(archive, QByteArray("PK") + QByteArray(3 << 20, 'x') + "end");  // over several reads
    const signature::FileSigning signing = kDsa.SignFile(archive, folder + "dsa_priv.pem");
    EXPECT_EQ(signing.keyProblem, PrivateKeyProblem::kNone);
    EXPECT_FALSE(signing.fileUnreadable);
    ASSERT_FALSE(signing.signature.isEmpty());
    EXPECT_FALSE(signing.signature.contains('\n'));
    EXPECT_TRUE(OpenSslVerifies(archive, signing.signature, folder + "dsa_pub.pem", work.path() + "/"));
    EXPECT_TRUE(VerifiesWithKeyFile(archive, signing.signature, folder + "dsa_pub.pem"));
    EXPECT_FALSE(VerifiesWithKeyFile(folder + "dsa_pub.pem", signing.signature, folder + "dsa_pub.pem"));
    EXPECT_FALSE(VerifiesWithKeyFile(archive, signing.signature, kVectors + "test-pubkey.pem"));

    // The openssl command signs with the key as the working signing scripts do.
    fixture::WriteFile(work.path() + "/digest.bin", OpenSsl({"dgst", "-sha1", "-binary", archive}));
    const QByteArray byCommand =
        OpenSsl({"dgst", "-sha1", "-sign", folder + "dsa_priv.pem", work.path() + "/digest.bin"});
    EXPECT_TRUE(
        VerifiesWithKeyFile(archive, QString::fromLatin1(byCommand.toBase64()), folder + "dsa_pub.pem"));

    // One byte changed past the first piece read, the length the same.
    QByteArray altered = fixture::ReadFile(archive);
    altered[(1 << 20) + 7] = 'y';
    fixture::WriteFile(archive, altered);
    EXPECT_FALSE(VerifiesWithKeyFile(archive, signing.signature, folder + "dsa_pub.pem"));

    const signature::FileSigning missingFile =
        kDsa.SignFile(work.path() + "/none.zip", folder + "dsa_priv.pem");
    EXPECT_TRUE(missingFile.fileUnreadable);
    EXPECT_TRUE(missingFile.signature.isEmpty());
}

TEST_F(DsaKeys, AKeyAlreadyThereIsNeverReplaced) {
    const struct {
        const char* what;
        QString taken;  // the name already in the folder
        bool danglingLink;
    } cases[] = {
        {"a private key", "dsa_priv.pem", false},
        {"a public key", "dsa_pub.pem", false},
        {"a link to nowhere named as the private key", "dsa_priv.pem", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir here;
        const QString keys = here.path() + "/";
        if (c.danglingLink) {
            ASSERT_EQ(::symlink("/nowhere/key.pem", QFile::encodeName(keys + c.taken).constData()), 0);
        } else {
            fixture::WriteFile(keys + c.taken, "the user's own key");
        }
        const QStringList before =
            QDir(keys).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const signature::KeyPairWriting writing = kDsa.WriteKeyPair(keys);
        EXPECT_FALSE(writing.written);
        EXPECT_EQ(writing.failedFile, keys + c.taken);
        EXPECT_FALSE(writing.reason.isEmpty());
        EXPECT_EQ(QDir(keys).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  before);
        if (!c.danglingLink) {
            EXPECT_EQ(fixture::ReadFile(keys + c.taken), "the user's own key");
        }
    }
}

TEST_F(DsaKeys, AKeyThatCannotSignIsNamedForWhatItIs) {
    ASSERT_TRUE(kDsa.WriteKeyPair(folder).written);
    const QString dsaKey = folder + "dsa_priv.pem";
    const QString archive = work.path() + "/archive.zip";
    fixture::WriteFile(archive, "PK");
    const QString keys = work.path() + "/";
    fixture::WriteFile(keys + "pkcs8-encrypted.pem",
                       OpenSsl({"pkey", "-in", dsaKey, "-aes256", "-passout", "pass:secret"}));
    fixture::WriteFile(keys + "traditional-encrypted.pem",
                       OpenSsl({"dsa", "-in", dsaKey, "-aes256", "-passout", "pass:secret"}));
    fixture::WriteFile(keys + "rsa.pem",
                       OpenSsl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024"}));
    fixture::WriteFile(keys + "garbage.pem",
                       "-----BEGIN DSA PRIVATE KEY-----\nnot a key\n-----END DSA PRIVATE KEY-----\n");
    QByteArray indented;
    for (const QByteArray& line : fixture::ReadFile(dsaKey).split('\n')) indented += "  " + line + "\n";
    fixture::WriteFile(keys + "indented.pem", indented);

    const struct {
        QString key;
        PrivateKeyProblem problem;
    } cases[] = {
        {dsaKey, PrivateKeyProblem::kNone},
        {keys + "indented.pem", PrivateKeyProblem::kNone},
        {keys + "none.pem", PrivateKeyProblem::kMissing},
        {folder, PrivateKeyProblem::kMissing},  // a folder of that name
        {keys + "garbage.pem", PrivateKeyProblem::kUnreadable},
        {folder + "dsa_pub.pem", PrivateKeyProblem::kUnreadable},  // the public key in its place
        {keys + "pkcs8-encrypted.pem", PrivateKeyProblem::kEncrypted},
        {keys + "traditional-encrypted.pem", PrivateKeyProblem::kEncrypted},
        {keys + "rsa.pem", PrivateKeyProblem::kWrongKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(kDsa.CheckPrivateKey(c.key), c.problem);
        const signature::FileSigning signing = kDsa.SignFile(archive, c.key);
        EXPECT_EQ(signing.keyProblem, c.problem);
        EXPECT_EQ(signing.signature.isEmpty(), c.problem != PrivateKeyProblem::kNone);
        if (c.problem == PrivateKeyProblem::kNone) {
            EXPECT_TRUE(VerifiesWithKeyFile(archive, signing.signature, folder + "dsa_pub.pem"));
        }
    }
}

TEST(SigningTexts, EachLanguageHasItsOwnTextWithTheFileNamed) {
    const QString file = "/Users/me/Sparkle Cocoa/dsa_priv.pem";
    for (const PrivateKeyProblem problem : {PrivateKeyProblem::kMissing, PrivateKeyProblem::kUnreadable,
                                            PrivateKeyProblem::kEncrypted, PrivateKeyProblem::kWrongKind}) {
        QStringList texts;
        for (const int language : {0, 1, 2}) texts << release::PrivateKeyProblemText(language, problem, file);
        EXPECT_TRUE(texts[0].contains("cannot be signed")) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].contains(QString::fromUtf8("ne peut pas être signée")))
            << texts[1].toStdString();
        EXPECT_TRUE(texts[2].contains("kann nicht signiert werden")) << texts[2].toStdString();
        for (const QString& text : texts) EXPECT_TRUE(text.contains(file)) << text.toStdString();
    }
    EXPECT_EQ(release::PrivateKeyProblemText(0, PrivateKeyProblem::kNone, file), "");
    EXPECT_EQ(release::PrivateKeyProblemText(7, PrivateKeyProblem::kMissing, file),
              release::PrivateKeyProblemText(0, PrivateKeyProblem::kMissing, file));

    // The script's output is shown as it is, "%1" and all; none at all is said so.
    const QString offer = release::KeyPairOfferText(1, "/Sparkle Cocoa/%4/", "gendsa: %1 failed %3\n");
    EXPECT_TRUE(offer.contains("/Sparkle Cocoa/%4/")) << offer.toStdString();
    EXPECT_TRUE(offer.contains("gendsa: %1 failed %3")) << offer.toStdString();
    EXPECT_TRUE(offer.contains("OpenSSL"));
    EXPECT_TRUE(release::KeyPairOfferText(2, "/S/", "  \n").contains("(keine Ausgabe)"));
    const QString longOutput = release::KeyPairOfferText(0, "/S/", QString(5000, 'a') + "the last line");
    EXPECT_TRUE(longOutput.contains("the last line"));
    EXPECT_LT(longOutput.size(), 2500);
}

// The texts that name the key files take the names from the scheme; with DSA's they read as always.
TEST(SigningTexts, NameDsasKeyFilesWordForWord) {
    const auto firstParagraph = [](int language) {
        return release::KeyPairOfferText(language, "/S/", "out").section("\n\n", 0, 0);
    };
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {firstParagraph(0),
         "The script generate_keys.rb did not make the key pair dsa_priv.pem and dsa_pub.pem in the folder "
         "\"/S/\". Its output:"},
        {firstParagraph(1),
         "Le script generate_keys.rb n'a pas créé la paire de clés dsa_priv.pem et dsa_pub.pem dans le "
         "dossier « /S/ ». Sa sortie :"},
        {firstParagraph(2),
         "Das Skript generate_keys.rb hat das Schlüsselpaar dsa_priv.pem und dsa_pub.pem im Ordner „/S/“ "
         "nicht erzeugt. Seine Ausgabe:"},
        {release::SignedInProcessText(0),
         " sign_update.rb gave no valid signature: Feedsmith_II signed the archive itself with "
         "dsa_priv.pem. "},
        {release::SignedInProcessText(1),
         " sign_update.rb n'a pas donné de signature valide : Feedsmith_II a signé l'archive lui-même avec "
         "dsa_priv.pem. "},
        {release::SignedInProcessText(2),
         " sign_update.rb lieferte keine gültige Signatur: Feedsmith_II hat das Archiv selbst mit "
         "dsa_priv.pem signiert. "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

}  // namespace
