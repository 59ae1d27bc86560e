// What the start's archive check costs: the archive opened as the reader opens it (held against
// writers) and judged against a binding to it by the program's own rule, its SHA-256 made by
// BCrypt, as Setup.exe does before its window. Windows builds; run under Wine by scripts/bench.sh.
// Usage: bench_archive_check ARCHIVE [RUNS]
// Prints one line per run and "archive_check_s MEDIAN", "archive_check_mb_per_s MEDIAN" (MB =
// 10^6 bytes of the archive on disk). The first run, not counted, makes the binding the others
// are judged against (and brings the archive into the cache).
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "bench_common.h"
#include "host/archive_binding.h"
#include "platform/win32/bcrypt_sha256.h"
#include "platform/win32/file_system.h"
#include "platform/win32/text.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_archive_check ARCHIVE [RUNS]\n");
        return 2;
    }
    const std::string archive = velmora::win32::narrow(argv[1]);
    const int runs = argc > 2 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : 5;
    velmora::win32::Win32FileSystem fileSystem;
    velmora::ArchiveBinding binding;
    std::vector<double> seconds;
    double megabytes = 0;
    for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto file = fileSystem.openForReadingDenyingWrites(archive);
        if (!file) {
            std::fprintf(stderr, "bench_archive_check: cannot open %s: %s\n", archive.c_str(),
                         fileSystem.describeError(file.error()).c_str());
            return 1;
        }
        velmora::win32::BcryptSha256 sha256;
        if (run == 0) {
            const velmora::TextResult<velmora::Sha256Digest> digest = velmora::sha256Of(**file, fileSystem, sha256);
            if (!digest) {
                std::fprintf(stderr, "bench_archive_check: %s\n", digest.failure().c_str());
                return 1;
            }
            binding.state = velmora::ArchiveBinding::State::bound;
            binding.digest = *digest;
            megabytes = static_cast<double>((*file)->size()) / 1e6;
            continue;
        }
        const velmora::ArchiveJudgement judgement = velmora::judgeArchive(binding, **file, fileSystem, sha256);
        const double elapsed = velmora::bench::secondsSince(start);
        if (judgement.verdict != velmora::ArchiveJudgement::Verdict::matches) {
            std::fprintf(stderr, "bench_archive_check: the archive does not match itself: %s\n",
                         judgement.reason.c_str());
            return 1;
        }
        std::printf("run %d: %.3f s\n", run, elapsed);
        seconds.push_back(elapsed);
    }
    const double median = velmora::bench::median(seconds);
    std::printf("archive_check_s %.3f\n", median);
    std::printf("archive_check_mb_per_s %.1f\n", median > 0 ? megabytes / median : 0);
    return 0;
}
