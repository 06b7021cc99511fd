#include <fcntl.h>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "logic/archive/deflate_join.h"
#include "logic/archive/zip_archive.h"
#include "support/bundle_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    QString out;
};

Outcome Shell(const QString& command) {
    QProcess process;
    process.start("/bin/sh", {"-c", command});
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

QString Quoted(const fs::path& path) {
    QString text = QString::fromStdString(path.string());
    return "'" + text.replace("'", "'\\''") + "'";
}

// Python's zipfile checks every entry's CRC, then lists each as "name method packed-size size".
Outcome CheckedEntries(const fs::path& archive) {
    return Shell(
        "python3 -c 'import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    print(i.filename, i.compress_type, i.compress_size, i.file_size)' " +
        Quoted(archive));
}

void WriteFile(const fs::path& path, const std::string& content, mode_t mode = 0644) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), mode);
}

std::string Pseudorandom(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(random());
    return data;
}

// Text that compresses well but not trivially.
std::string Prose(std::size_t size, unsigned seed) {
    static const char* words[] = {"bundle ", "archive ", "update ", "signature ",
                                  "feed\n",  "Sparkle ", "version "};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) text += words[random() % 7];
    text.resize(size);
    return text;
}

// One line per item below the root: type, permission bits, content digest or link target, and the
// modification time of files.
// Collects what the archiver hands an observer: it must be the archive's bytes, in order, each once.
release::ArchiveBytesObserver Collecting(std::string& bytes) {
    return [&bytes](const std::uint8_t* data, std::size_t length) {
        bytes.append(reinterpret_cast<const char*>(data), length);
    };
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> Listing(const fs::path& root) {
    std::map<std::string, std::string> items;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path path = it->path();
        struct stat info {};
        lstat(path.c_str(), &info);
        std::string line;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
        if (S_ISLNK(info.st_mode)) {
            line = "link -> " + fs::read_symlink(path).string();
        } else if (S_ISDIR(info.st_mode)) {
            line = std::string("folder ") + mode;
        } else {
            std::ifstream in(path, std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            line = std::string("file ") + mode + " " +
                   QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256)
                       .toHex()
                       .toStdString() +
                   " " + std::to_string(info.st_mtim.tv_sec);
        }
        items[path.lexically_relative(root).string()] = line;
    }
    return items;
}

// A bundle with what archivers get wrong: links (to a file, to a folder, dangling, pointing out of
// the bundle), modes, an empty folder, an empty file, a non-ASCII name, an old modification time,
// incompressible data and a file large enough to be compressed in several pieces.
fs::path MakeBundle(const fs::path& base) {
    fixture::BundleSpec spec;
    spec.name = "Bob's App.app";
    spec.infoPlist = "<plist><dict/></plist>\n";
    spec.executable = QByteArray::fromStdString(Prose(20000, 1));
    const QString made = fixture::MakeBundle(QString::fromStdString(base.string()), spec);
    fixture::MakeFramework(made + "Contents/Frameworks/", "Sparkle",
                           QByteArray::fromStdString(Prose(3000, 6)), true);
    fixture::WriteFile(made + "Contents/Frameworks/Sparkle.framework/Versions/A/Resources/Info.plist",
                       "<plist/>\n");
    const fs::path bundle = base / "Bob's App.app";
    const fs::path contents = bundle / "Contents";
    WriteFile(contents / "Resources" / "Résumé ü €.txt", "déjà vu\n");
    WriteFile(contents / "Resources" / "secret.pem", "key\n", 0600);
    WriteFile(contents / "Resources" / "noise.bin", Pseudorandom(70000, 2));
    WriteFile(contents / "Resources" / "empty.txt", "");
    WriteFile(contents / "Resources" / "big.dat",
              Prose(5 << 20, 3) + Pseudorandom(3 << 20, 4) + Prose(1 << 20, 5));
    // Pieces that do not shrink are stored inside the DEFLATE stream, before the end of the file too.
    WriteFile(contents / "Resources" / "movie.m4v", Prose(4 << 20, 7) + Pseudorandom(5 << 20, 8));
    fs::create_directories(contents / "Resources" / "Empty Folder");
    fs::create_symlink("../nowhere", contents / "dangling");
    fs::create_directory_symlink("../../outside", contents / "outside");
    WriteFile(base / "outside" / "must-not-be-archived.txt", "outside\n");
    const struct timespec times[2] = {{1000000001, 0}, {1000000001, 0}};  // odd: MS-DOS times have 2 s steps
    utimensat(AT_FDCWD, (contents / "Info.plist").c_str(), times, AT_SYMLINK_NOFOLLOW);
    return bundle;
}

TEST(ZipArchive, EveryCommonReaderGetsTheBundleBackWithLinksModesAndTimes) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path bundle = MakeBundle(base);
    const fs::path archive = base / "Bob's App.app.zip";
    release::ArchiveProgress progress;
    const release::ArchiveResult result =
        release::WriteFolderArchive(bundle.string() + "/", archive, {}, &progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(progress.bytesDone.load(), progress.bytesTotal.load());
    EXPECT_GT(progress.bytesTotal.load(), 18u << 20);

    const auto expected = Listing(bundle);
    ASSERT_EQ(expected.count("Contents/outside"), 1u);
    const std::pair<const char*, const char*> readers[] = {
        {"unzip", "unzip -q %1 -d %2"},
        {"bsdtar", "mkdir -p %2 && bsdtar -xpf %1 -C %2"},
        {"7-Zip", "7z x -bd -y -snld %1 -o%2 >/dev/null"},  // -snld: links leaving the folder too
    };
    for (const auto& [reader, command] : readers) {
        const fs::path out = base / (std::string("out-") + reader);
        const Outcome run = Shell(QString(command).arg(Quoted(archive), Quoted(out)));
        ASSERT_EQ(run.status, 0) << reader << ": " << run.out.toStdString();
        ASSERT_TRUE(fs::is_directory(out / "Bob's App.app")) << reader;
        auto got = Listing(out / "Bob's App.app");
        EXPECT_EQ(got, expected) << reader;
    }

    // The Unix host and type bits that every reader needs, as the listing tool shows them.
    const Outcome info = Shell("unzip -Z " + Quoted(archive));
    EXPECT_TRUE(
        info.out.contains(QRegularExpression("lrwxrwxrwx .* unx .*Sparkle.framework/Versions/Current\n")))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("-rwxr-xr-x .* unx .*MacOS/Bob's App\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("-rw------- .* unx .*secret.pem\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("drwxr-xr-x .* unx .*Empty Folder/\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("stor .*noise.bin\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("defN .*big.dat\n")));
    EXPECT_TRUE(Shell("unzip -tq " + Quoted(archive)).out.contains("No errors detected"));

    // Python reads names as UTF-8 only when the entry says so; the top entry is the bundle itself.
    const Outcome python = Shell(
        "python3 -c 'import sys, zipfile, stat, hashlib\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "z.testzip()\n"
        "for i in z.infolist():\n"
        "    m = i.external_attr >> 16\n"
        "    kind = \"link\" if stat.S_ISLNK(m) else \"folder\" if stat.S_ISDIR(m) else \"file\"\n"
        "    d = z.read(i)\n"
        "    print(i.create_system, kind, oct(m & 0o7777), i.filename, d.decode() if kind == \"link\" else "
        "hashlib.sha256(d).hexdigest())' " +
        Quoted(archive));
    ASSERT_EQ(python.status, 0) << python.out.toStdString();
    QStringList lines = python.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<int>(expected.size()) + 1) << python.out.toStdString();
    EXPECT_EQ(lines.first(), "3 folder 0o755 Bob's App.app/ " +
                                 QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(lines.contains(QString::fromUtf8("3 link 0o777 Bob's App.app/Contents/dangling ../nowhere")));
    const auto noise = expected.at("Contents/Resources/noise.bin");
    EXPECT_TRUE(
        lines.contains(QString::fromUtf8("3 file 0o644 Bob's App.app/Contents/Resources/Résumé ü €.txt ") +
                       expected.at("Contents/Resources/Résumé ü €.txt").substr(10, 64).c_str()));
    EXPECT_TRUE(lines.contains("3 file 0o644 Bob's App.app/Contents/Resources/noise.bin " +
                               QString::fromStdString(noise.substr(10, 64))));

    // No temporary file is left beside the archive.
    int items = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(base)) ++items;
    EXPECT_EQ(items, 6);  // the bundle, outside, the archive and the three extracted copies
}

TEST(ZipArchive, DataThatDoesNotShrinkIsStoredAtItsOwnSize) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path bundle = base / "Media.app";
    WriteFile(bundle / "noise-large.bin", Pseudorandom(9 << 20, 11));  // several pieces
    WriteFile(bundle / "noise-small.bin", Pseudorandom(300 << 10, 12));
    WriteFile(bundle / "text.txt", Prose(300 << 10, 13));
    const fs::path archive = base / "Media.zip";
    const release::ArchiveResult result = release::WriteFolderArchive(bundle, archive);
    ASSERT_TRUE(result.ok) << result.error;

    const Outcome python = CheckedEntries(archive);
    ASSERT_EQ(python.status, 0) << python.out.toStdString();
    for (const QString& line : python.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ');
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        const double packed = fields[2].toDouble();
        const double size = fields[3].toDouble();
        if (fields[0].endsWith("text.txt")) {
            EXPECT_LT(packed, size * 0.6) << line.toStdString();
        } else if (fields[0].contains("noise")) {
            EXPECT_EQ(fields[1], "0") << "stored, not deflated: " << line.toStdString();
            EXPECT_EQ(packed, size) << line.toStdString();
        }
    }
    EXPECT_EQ(
        Shell("cd " + Quoted(base) + " && unzip -q Media.zip -d out && cmp out/Media.app/noise-large.bin " +
              Quoted(bundle / "noise-large.bin"))
            .status,
        0);
}

// Files that enough other data follows are compressed whole, or in few large pieces, by one thread
// each: text, incompressible data and data across the pieces' border must come back the same.
TEST(ZipArchive, FilesCompressedWholeOrInLargePiecesComeBackTheSame) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path bundle = base / "Whole.app";
    WriteFile(bundle / "a-mixed.dat", Prose(5 << 20, 21) + Pseudorandom(2 << 20, 22) + Prose(1 << 20, 23));
    WriteFile(bundle / "b-noise.bin", Pseudorandom(6 << 20, 24));
    {
        // 36 MiB, mostly a hole, in two pieces with noise across their border
        std::ofstream out(bundle / "c-sparse.bin", std::ios::binary);
        out << Prose(1 << 20, 25);
        out.seekp((18 << 20) - (1 << 19));
        out << Pseudorandom(1 << 20, 26);
        out.seekp((36 << 20) - 5);
        out << "end.\n";
    }
    WriteFile(bundle / "d-zeros.bin", "");
    fs::resize_file(bundle / "d-zeros.bin", std::uint64_t{36} << 20);
    const fs::path archive = base / "Whole.zip";
    release::ArchiveOptions options;
    options.threads = 1;   // the least data after a file that lets it be compressed whole
    std::string observed;  // also the pieces' local headers, rewritten once the files' sizes are known
    options.observer = Collecting(observed);
    const release::ArchiveResult result = release::WriteFolderArchive(bundle, archive, options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(observed == FileBytes(archive)) << observed.size() << " bytes observed";

    const Outcome python = CheckedEntries(archive);
    ASSERT_EQ(python.status, 0) << python.out.toStdString();
    EXPECT_TRUE(python.out.contains(QString("Whole.app/b-noise.bin 0 %1 %1\n").arg(6 << 20)))
        << python.out.toStdString();
    EXPECT_TRUE(python.out.contains(QRegularExpression("Whole.app/a-mixed.dat 8 \\d+ 8388608\n")))
        << python.out.toStdString();
    ASSERT_EQ(Shell("cd " + Quoted(base) + " && unzip -q Whole.zip -d out").status, 0);
    for (const char* name : {"a-mixed.dat", "b-noise.bin", "c-sparse.bin", "d-zeros.bin"}) {
        EXPECT_EQ(
            Shell("cmp " + Quoted(base / "out" / "Whole.app" / name) + " " + Quoted(bundle / name)).status, 0)
            << name;
    }
}

// Files holding the same bytes are compressed once and written from the first one's data; a file of the
// same size and CRC-32 but other bytes must keep its own.
TEST(ZipArchive, CopiesOfAContentAreWrittenOnceCompressedAndNeverConfused) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path bundle = base / "Copies.app";
    const fs::path resources = bundle / "Contents" / "Resources";
    const std::string help = Prose(100 << 10, 31);
    // XOR with the CRC-32 polynomial's bytes leaves the CRC of data of the same length unchanged.
    std::string collision = help;
    const unsigned char polynomial[] = {0x41, 0x06, 0x71, 0xDB, 0x01};
    for (std::size_t i = 0; i < sizeof polynomial; ++i)
        collision[5000 + i] ^= static_cast<char>(polynomial[i]);
    ASSERT_EQ(crc32(0, reinterpret_cast<const Bytef*>(help.data()), help.size()),
              crc32(0, reinterpret_cast<const Bytef*>(collision.data()), collision.size()));
    ASSERT_NE(collision, help);

    WriteFile(resources / "a.png", Pseudorandom(200 << 10, 32));  // stored, and its copy too
    WriteFile(resources / "b.png", Pseudorandom(200 << 10, 32));
    WriteFile(resources / "collision.txt", collision);  // before both copies of the text in the order
    WriteFile(resources / "en.lproj" / "Help.txt", help);
    WriteFile(resources / "fr.lproj" / "Help.txt", help);
    WriteFile(resources / "small-1.txt", "tiny");
    WriteFile(resources / "small-2.txt", "tiny");
    // Large enough that the thread of the second waits for the first's checksum, taken at the same time.
    WriteFile(bundle / "Contents" / "MacOS" / "Helper", Prose(3 << 20, 33), 0755);
    fs::create_hard_link(bundle / "Contents" / "MacOS" / "Helper", bundle / "Contents" / "MacOS" / "Helper2");

    const fs::path archive = base / "Copies.zip";
    release::ArchiveOptions options;
    options.threads = 2;
    std::string observed;  // also the copies, written from the archive's earlier bytes
    options.observer = Collecting(observed);
    const release::ArchiveResult result = release::WriteFolderArchive(bundle, archive, options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(observed == FileBytes(archive)) << observed.size() << " bytes observed";
    EXPECT_EQ(result.copies, 3u);  // b.png, fr.lproj/Help.txt, Helper2
    EXPECT_EQ(result.copiedBytes, (200u << 10) + (100u << 10) + (3u << 20));

    const Outcome python = CheckedEntries(archive);
    ASSERT_EQ(python.status, 0) << python.out.toStdString();
    std::map<std::string, QStringList> listed;
    for (const QString& line : python.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ');
        listed[fields[0].section('/', -2).toStdString()] = fields.mid(1);
    }
    EXPECT_EQ(listed["Resources/b.png"], listed["Resources/a.png"]);
    EXPECT_EQ(listed["Resources/b.png"].value(0), "0");
    EXPECT_EQ(listed["fr.lproj/Help.txt"], listed["en.lproj/Help.txt"]);
    EXPECT_EQ(listed["MacOS/Helper2"], listed["MacOS/Helper"]);
    ASSERT_EQ(Shell("cd " + Quoted(base) + " && unzip -q Copies.zip -d out").status, 0);
    EXPECT_EQ(Listing(base / "out" / "Copies.app"), Listing(bundle));
}

TEST(ZipArchive, AFailureLeavesNothingAndKeepsAnEarlierArchive) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path archive = base / "App.app.zip";
    WriteFile(archive, "earlier");

    release::ArchiveResult result = release::WriteFolderArchive(base / "Missing.app", archive);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Missing.app"), std::string::npos);

    fs::create_directories(base / "App.app");
    WriteFile(base / "file", "not a folder");
    result = release::WriteFolderArchive(base / "App.app", base / "file" / "App.app.zip");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());

    std::ifstream in(archive);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 3);
}

// Pieces of a file are compressed apart and joined into one stream: every way a piece can end
// (fixed, dynamic and stored blocks, any bit position) must decode as the whole.
TEST(DeflateJoin, PiecesCompressedApartDecodeAsOneStream) {
    std::vector<std::string> pieces = {"", "a", "abcabcabcabc", Prose(100, 7), Pseudorandom(3, 8)};
    for (unsigned i = 0; i < 40; ++i) pieces.push_back(Prose(1 + i * 997, 10 + i));
    for (unsigned i = 0; i < 6; ++i) pieces.push_back(Pseudorandom(i * 30011, 60 + i));
    pieces.push_back(Prose(700000, 99) + Pseudorandom(200000, 98));
    for (const int level : {1, 6, 9, 12}) {
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
        std::vector<std::uint8_t> joined;
        std::string whole;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string& piece = pieces[i];
            std::vector<std::uint8_t> stream(libdeflate_deflate_compress_bound(compressor, piece.size()));
            stream.resize(libdeflate_deflate_compress(compressor, piece.data(), piece.size(), stream.data(),
                                                      stream.size()));
            ASSERT_FALSE(stream.empty());
            if (i + 1 < pieces.size()) {
                ASSERT_TRUE(release::MakeNonFinal(stream)) << "level " << level << " piece " << i;
            }
            joined.insert(joined.end(), stream.begin(), stream.end());
            whole += piece;
        }
        libdeflate_free_compressor(compressor);

        std::string decoded(whole.size() + 1, '\0');
        z_stream z{};
        ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
        z.next_in = joined.data();
        z.avail_in = static_cast<uInt>(joined.size());
        z.next_out = reinterpret_cast<Bytef*>(decoded.data());
        z.avail_out = static_cast<uInt>(decoded.size());
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << "level " << level;
        EXPECT_EQ(z.avail_in, 0u);
        decoded.resize(z.total_out);
        inflateEnd(&z);
        EXPECT_TRUE(decoded == whole) << "level " << level;
    }

    std::vector<std::uint8_t> broken = {0x05, 0x00};  // a dynamic block cut short
    EXPECT_FALSE(release::MakeNonFinal(broken));
    EXPECT_EQ(broken, (std::vector<std::uint8_t>{0x05, 0x00}));
}

TEST(DeflateJoin, AStreamCutAnywhereIsRefusedNotWalkedForever) {
    // Past the cut the walk reads zero bits, which in a dynamic block of text often decode as literals.
    const std::string text = Prose(20000, 5);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    std::vector<std::uint8_t> stream(libdeflate_deflate_compress_bound(compressor, text.size()));
    stream.resize(
        libdeflate_deflate_compress(compressor, text.data(), text.size(), stream.data(), stream.size()));
    libdeflate_free_compressor(compressor);
    ASSERT_GT(stream.size(), 100u);
    for (std::size_t cut = 1; cut < stream.size(); cut += 7) {
        std::vector<std::uint8_t> part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        const std::vector<std::uint8_t> before = part;
        EXPECT_FALSE(release::MakeNonFinal(part)) << "cut at " << cut;
        EXPECT_EQ(part, before) << "cut at " << cut;
    }
}

// Sizes past 4 GiB need the ZIP64 fields, and the Unix modes must survive them. A sparse file
// takes no disk space and compresses quickly.
TEST(ZipArchive, AFileOfMoreThan4GiBKeepsItsSizeAndMode) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path bundle = base / "Big.app";
    WriteFile(bundle / "Contents" / "MacOS" / "Big", "", 0755);
    fs::resize_file(bundle / "Contents" / "MacOS" / "Big", (std::uint64_t{4} << 30) + 7);
    WriteFile(bundle / "Contents" / "z-after.txt", "after\n");
    const fs::path archive = base / "Big.app.zip";
    const release::ArchiveResult result = release::WriteFolderArchive(bundle, archive);
    ASSERT_TRUE(result.ok) << result.error;

    const Outcome info = Shell("unzip -Z " + Quoted(archive));
    EXPECT_TRUE(info.out.contains(QRegularExpression("-rwxr-xr-x .* unx 4294967303 .*MacOS/Big\n")))
        << info.out.toStdString();
    EXPECT_EQ(Shell("unzip -p " + Quoted(archive) + " Big.app/Contents/z-after.txt").out, "after\n");
    const Outcome python = Shell(
        "python3 -c 'import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "i = z.getinfo(\"Big.app/Contents/MacOS/Big\")\n"
        "with z.open(i) as f:\n"
        "    while f.read(1 << 24): pass\n"  // checks the CRC at the end
        "print(i.create_system, oct(i.external_attr >> 16), i.file_size)' " +
        Quoted(archive));
    EXPECT_EQ(python.out, "3 0o100755 4294967303\n");
    EXPECT_EQ(Shell("bsdtar -tvf " + Quoted(archive) + " | grep -c 'rwxr-xr-x .* 4294967303 '").out, "1\n");
}

TEST(ZipArchive, MoreThan65535EntriesAreAllListed) {
    QTemporaryDir work;
    const fs::path base = work.path().toStdString();
    const fs::path bundle = base / "Many.app";
    for (int folder = 0; folder < 66; ++folder) {
        const fs::path path = bundle / ("d" + std::to_string(folder));
        fs::create_directories(path);
        for (int file = 0; file < 1000; ++file) std::ofstream(path / ("f" + std::to_string(file)));
    }
    const fs::path archive = base / "Many.app.zip";
    const release::ArchiveResult result = release::WriteFolderArchive(bundle, archive);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Shell("python3 -c 'import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).infolist()))' " +
                    Quoted(archive))
                  .out,
              "66067\n");
    EXPECT_EQ(Shell("bsdtar -tf " + Quoted(archive) + " | wc -l").out.trimmed(), "66067");
    EXPECT_TRUE(Shell("unzip -l " + Quoted(archive) + " | tail -n 1").out.contains("66067 files"));
}

}  // namespace
