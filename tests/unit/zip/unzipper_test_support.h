// A small harness for unzipper tests: an archive on the in-memory file system, a target folder,
// and a record of every outcome and meter change.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/extraction_handlers.h"
#include "support/zip_writer.h"
#include "zip/unzipper.h"

namespace velmora::testing {

inline constexpr const char* kArchivePath = "C:\\Dist\\Setup.zip";
inline constexpr const char* kTargetFolder = "C:\\out";

// `size` bytes that do not compress, the same for each seed on every run.
inline std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct UnzipRig {
    testing::FaultyFileSystem fs;
    zip::Unzipper unzipper{fs};
    // What each extraction hears: every outcome and meter change is recorded; a test may answer
    // the overwrite question.
    ExtractionHandlers handlers;
    std::vector<zip::EntryOutcome> outcomes;
    std::vector<int> meter;

    UnzipRig() {
        fs.makeFolders("C:\\Dist");
        fs.makeFolders(kTargetFolder);
        handlers.onEntryDone = [this](const zip::EntryOutcome& outcome) { outcomes.push_back(outcome); };
        handlers.onMeterChange = [this](int blocks) { meter.push_back(blocks); };
    }

    // Writes the archive, opens it with `password` and sets the target folder.
    void open(const std::string& archiveBytes, const std::string& password = "") {
        fs.writeFile(kArchivePath, archiveBytes);
        unzipper.setPassword(password);
        unzipper.setFileName(kArchivePath);
        unzipper.setBaseDirectory(kTargetFolder);
    }
    void open(const ZipWriter& writer, const std::string& password = "") { open(writer.bytes(), password); }

    // Extracts by `mask` and returns the outcomes of this call.
    std::vector<zip::EntryOutcome> extract(const std::string& mask = "*.*") {
        outcomes.clear();
        unzipper.extractFiles(mask, handlers);
        return outcomes;
    }

    std::string target(const std::string& name) const { return std::string(kTargetFolder) + "\\" + name; }
    // Every path on the in-memory machine below the target folder, as upper-case keys.
    std::vector<std::string> targetContents() const {
        std::vector<std::string> found;
        const std::string prefix = "C:\\OUT\\";
        for (const std::string& key : fs.allPaths())
            if (key.rfind(prefix, 0) == 0) found.push_back(key.substr(prefix.size()));
        return found;
    }
};

}  // namespace velmora::testing
