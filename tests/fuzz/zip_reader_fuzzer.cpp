// Fuzz target: any bytes as the setup archive, opened once, every entry extracted into an
// in-memory folder without a password and then into another with one. Besides the sanitizers'
// findings it checks that nothing lands outside the target folders, that no failed entry leaves
// a file behind, and that the output stays within what the input can honestly hold.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "common/error.h"
#include "common/os_error.h"
#include "fuzz/fuzz_check.h"
#include "platform/memory/memory_file_system.h"
#include "support/faulty_file_system.h"
#include "zip/unzipper.h"

namespace {

constexpr const char* kArchivePath = "C:\\in\\Setup.zip";
constexpr const char* kPlainTarget = "C:\\plain";
constexpr const char* kPasswordTarget = "C:\\password";
// Deflate cannot expand one input byte into more than about 1032 output bytes, and the reader
// refuses entries that share their data: more output than this means data was used twice.
constexpr std::uint64_t kMaxExpansion = 1100;
// What one input may write in all, both passes together. Past it every write fails as on a full
// disk (a path the reader must handle anyway), so a bomb costs a megabyte or two of inflating, not
// gigabytes, and the in-memory files never grow large enough to stop the run for their size.
constexpr std::uint64_t kOutputBudget = 1024 * 1024;

bool isUnder(const std::string& key, const std::string& folderKey) {
    return key == folderKey || key.rfind(folderKey + "\\", 0) == 0;
}

// The budget, kept by the file system's write hook: it hears each staged file's size before each
// write, and a file's first write (size 0) closes the count of the file before it.
class OutputBudget {
public:
    velmora::OsError beforeWrite(std::uint64_t fileBytesSoFar) {
        if (fileBytesSoFar == 0) earlierFiles_ += currentFile_;
        currentFile_ = fileBytesSoFar;
        return earlierFiles_ + currentFile_ >= kOutputBudget ? velmora::os_error::kDiskFull
                                                             : velmora::os_error::kSuccess;
    }

private:
    std::uint64_t earlierFiles_ = 0;
    std::uint64_t currentFile_ = 0;
};

// Every extracted entry's file, checked and counted as it lands.
class ExtractedFiles : public velmora::zip::ExtractionObserver {
public:
    explicit ExtractedFiles(velmora::memory::MemoryFileSystem& fs) : fs_(fs) {}

    void entryDone(const velmora::zip::EntryOutcome& outcome) override {
        if (!outcome.extracted) return;
        FUZZ_CHECK(!outcome.targetPath.empty(), "an extracted entry without a target path");
        outputBytes += fs_.readFile(outcome.targetPath).size();
        keys.insert(velmora::memory::MemoryFileSystem::key(outcome.targetPath));
    }

    std::set<std::string> keys;  // upper-case keys, as allPaths gives them
    std::uint64_t outputBytes = 0;

private:
    velmora::memory::MemoryFileSystem& fs_;
};

void extractAll(velmora::zip::Unzipper& unzipper, const std::string& password, const char* target,
                ExtractedFiles& extracted) {
    unzipper.setPassword(password);
    unzipper.setBaseDirectory(target);
    unzipper.extractFiles("*.*", extracted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tests' machine, for its write fault: the output budget fails writes as a full disk would.
    velmora::testing::FaultyFileSystem fs;
    fs.writeFile(kArchivePath, std::string(reinterpret_cast<const char*>(data), size));
    fs.makeFolders(kPlainTarget);
    fs.makeFolders(kPasswordTarget);
    OutputBudget budget;
    fs.writeFault = [&budget](const std::string&, std::uint64_t written) { return budget.beforeWrite(written); };

    velmora::zip::Unzipper unzipper(fs);
    try {
        unzipper.setFileName(kArchivePath);
    } catch (const velmora::Error&) {
        FUZZ_CHECK(!unzipper.isOpen(), "an archive that failed to open stays open");
        return 0;
    }
    ExtractedFiles extracted(fs);
    extractAll(unzipper, "", kPlainTarget, extracted);
    extractAll(unzipper, "S3cret pw", kPasswordTarget, extracted);  // the generated seeds' password

    // Both passes may extract the same entries: the bound holds for each.
    FUZZ_CHECK(extracted.outputBytes <= 2 * kMaxExpansion * (size + 1), "output larger than the input can hold");
    for (const std::string& key : fs.allPaths()) {
        FUZZ_CHECK(key == "C:\\" || isUnder(key, "C:\\IN") || isUnder(key, "C:\\PLAIN") || isUnder(key, "C:\\PASSWORD"),
                   "written outside the target");
        const bool inTarget = isUnder(key, "C:\\PLAIN") || isUnder(key, "C:\\PASSWORD");
        if (inTarget && key != "C:\\PLAIN" && key != "C:\\PASSWORD")
            FUZZ_CHECK(extracted.keys.count(key) == 1, "a file in the target that no extracted entry wrote");
    }
    return 0;
}
