// A manifest run as the install run makes it (each line: its target folder, then extraction by
// its masks), timed as a whole, and the mask matching it does timed apart: the same MaskList
// built per line and asked about every entry of the archive, with nothing else around it.
// Usage: VELMORA_BENCH_PASSWORD=... bench_manifest_run ARCHIVE MANIFEST TARGET_DIR [RUNS]
// Prints "manifest_run_s", "mask_matching_s" and "mask_share_percent" (medians of the runs).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/error.h"
#include "install/manifest.h"
#include "platform/posix/posix_file_system.h"
#include "bench_common.h"
#include "zip/archive.h"
#include "zip/mask.h"
#include "zip/unzipper.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the extracted entries; any entry that is skipped ends the benchmark.
class ExtractedCount : public velmora::zip::ExtractionObserver {
public:
    void entryDone(const velmora::zip::EntryOutcome& outcome) override {
        if (!outcome.extracted) throw std::runtime_error(outcome.storedName + ": " + outcome.reason);
        ++count;
    }
    std::size_t count = 0;
};

// The install run's extraction loop, over the native file system.
double timeManifestRun(const std::string& archive, const velmora::install::Manifest& manifest,
                       const std::string& target, std::size_t& extracted) {
    velmora::posix::PosixFileSystem fileSystem;
    velmora::zip::Unzipper unzipper(fileSystem);
    unzipper.setPassword(velmora::bench::passwordFromEnvironment());
    // Every run starts from an empty folder, as a first install does.
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    ExtractedCount counted;
    const auto start = std::chrono::steady_clock::now();
    unzipper.setFileName(archive);
    for (const velmora::install::ManifestEntry& line : manifest.entries) {
        if (line.windowsFolder()) throw std::runtime_error("the benchmark manifest names no Windows folder");
        const std::string folder = target + line.folder;
        if (!fileSystem.isDirectory(folder) && fileSystem.createDirectory(folder) != 0)
            throw std::runtime_error("cannot create " + folder);
        unzipper.setBaseDirectory(folder);
        unzipper.extractFiles(line.mask, counted);
    }
    const double seconds = velmora::bench::secondsSince(start);
    extracted = counted.count;
    return seconds;
}

// Only the matching the run above does: one MaskList per line, asked about every entry's name
// as the unzipper prepared it when it opened the archive.
double timeMaskMatching(const std::vector<velmora::zip::MatchName>& names, const velmora::install::Manifest& manifest,
                        std::size_t& selected) {
    selected = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const velmora::install::ManifestEntry& line : manifest.entries) {
        const velmora::zip::MaskList mask(line.mask);
        for (const velmora::zip::MatchName& name : names) selected += mask.selects(name) ? 1 : 0;
    }
    return velmora::bench::secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: VELMORA_BENCH_PASSWORD=... bench_manifest_run ARCHIVE MANIFEST TARGET_DIR [RUNS]\n");
        return 2;
    }
    const std::string archive = argv[1];
    const std::string target = argv[3];
    const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 3;
    try {
        const velmora::install::Manifest manifest = velmora::install::readManifest(readFile(argv[2]));
        velmora::posix::PosixFileSystem fileSystem;
        std::vector<velmora::zip::MatchName> names;
        const auto opened = velmora::zip::Archive::open(fileSystem, archive);
        for (const auto& entry : opened->entries()) names.emplace_back(entry.name);

        std::vector<double> runTimes;
        std::vector<double> matchTimes;
        for (int run = 0; run < runs; ++run) {
            std::size_t extracted = 0;
            std::size_t selected = 0;
            runTimes.push_back(timeManifestRun(archive, manifest, target, extracted));
            matchTimes.push_back(timeMaskMatching(names, manifest, selected));
            if (selected != extracted)
                throw std::runtime_error("the matching selected " + std::to_string(selected) +
                                         " entries, the run extracted " + std::to_string(extracted));
            std::printf("run %d: %zu lines, %zu entries, %zu extracted: run %.3f s, matching %.3f s\n", run + 1,
                        manifest.entries.size(), names.size(), extracted, runTimes.back(), matchTimes.back());
        }
        const double runTime = velmora::bench::median(runTimes);
        const double matchTime = velmora::bench::median(matchTimes);
        std::printf("manifest_run_s %.3f\nmask_matching_s %.3f\nmask_share_percent %.1f\n", runTime, matchTime,
                    100.0 * matchTime / runTime);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_manifest_run: %s\n", failure.what());
        return 1;
    }
}
