// Archives one folder with the program's archiver, for the benchmark script beside this file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "logic/archive/zip_archive.h"

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER ARCHIVE.zip [LEVEL [THREADS]]\n", argv[0]);
        return 2;
    }
    release::ArchiveOptions options;
    if (argc > 3) options.compressionLevel = std::atoi(argv[3]);
    if (argc > 4) options.threads = static_cast<unsigned>(std::atoi(argv[4]));
    const release::ArchiveResult result = release::WriteFolderArchive(argv[1], argv[2], options);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
