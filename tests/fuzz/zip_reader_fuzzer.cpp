// Fuzz target: any bytes as the setup archive, every entry extracted into an in-memory folder,
// once without a password and once with one. Besides the sanitizers' findings it checks that
// nothing lands outside the target folder, that no failed entry leaves a file behind, and that
// the output stays within what the input can honestly hold.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "common/error.h"
#include "fuzz/fuzz_check.h"
#include "platform/memory/memory_file_system.h"
#include "zip/unzipper.h"

namespace {

constexpr const char* kArchivePath = "C:\\in\\Setup.zip";
constexpr const char* kTarget = "C:\\out";
// Deflate cannot expand one input byte into more than about 1032 output bytes, and the reader
// refuses entries that share their data: more output than this means data was used twice.
constexpr std::uint64_t kMaxExpansion = 1100;

bool isUnder(const std::string& key, const std::string& folderKey) {
    return key == folderKey || key.rfind(folderKey + "\\", 0) == 0;
}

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

void extractAll(const std::string& archive, const std::string& password) {
    velmora::memory::MemoryFileSystem fs;
    fs.writeFile(kArchivePath, archive);
    fs.makeFolders(kTarget);

    velmora::zip::Unzipper unzipper(fs);
    unzipper.setPassword(password);
    try {
        unzipper.setFileName(kArchivePath);
    } catch (const velmora::Error&) {
        FUZZ_CHECK(!unzipper.isOpen(), "an archive that failed to open stays open");
        return;
    }
    unzipper.setBaseDirectory(kTarget);

    ExtractedFiles extracted(fs);
    unzipper.extractFiles("*.*", extracted);

    FUZZ_CHECK(extracted.outputBytes <= kMaxExpansion * (archive.size() + 1), "output larger than the input can hold");
    for (const std::string& key : fs.allPaths()) {
        FUZZ_CHECK(key == "C:\\" || isUnder(key, "C:\\IN") || isUnder(key, "C:\\OUT"), "written outside the target");
        if (isUnder(key, "C:\\OUT") && key != "C:\\OUT")
            FUZZ_CHECK(extracted.keys.count(key) == 1, "a file in the target that no extracted entry wrote");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string archive(reinterpret_cast<const char*>(data), size);
    extractAll(archive, "");
    extractAll(archive, "S3cret pw");  // the generated seeds' password: reaches decryption and inflate
    return 0;
}
