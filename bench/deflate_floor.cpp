// The floor under the release archiver: the same files compressed from memory with libdeflate at the same
// level on every processor, without reading, joining or writing. Prints the seconds the compression took.
// With --distinct, files holding the same bytes as an earlier one are compressed once, as the archiver
// does; the share of bytes left out goes to standard error.
#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
    const bool distinct = argc > 1 && std::string_view(argv[1]) == "--distinct";
    if (distinct) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--distinct] FOLDER [LEVEL [THREADS]]\n", argv[0]);
        return 2;
    }
    const int level = argc > 2 ? std::atoi(argv[2]) : 6;
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3]))
                                      : std::max(1u, std::thread::hardware_concurrency());

    std::deque<std::string> files;  // stays in place as it grows: `seen` points into it
    std::unordered_set<std::string_view> seen;
    std::size_t total = 0;
    std::size_t left = 0;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(argv[1])) {
        if (!item.is_regular_file() || item.is_symlink()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::string content(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        total += content.size();
        files.push_back(std::move(content));
        if (distinct && !seen.insert(files.back()).second) {
            left += files.back().size();
            files.pop_back();
        }
    }
    if (distinct) std::fprintf(stderr, "%zu %zu\n", left, total);

    std::atomic<std::size_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
            std::vector<char> out;
            for (std::size_t i = next++; i < files.size(); i = next++) {
                out.resize(libdeflate_deflate_compress_bound(compressor, files[i].size()));
                libdeflate_deflate_compress(compressor, files[i].data(), files[i].size(), out.data(),
                                            out.size());
            }
            libdeflate_free_compressor(compressor);
        });
    }
    for (std::thread& worker : workers) worker.join();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.2f\n", elapsed.count());
    return 0;
}
