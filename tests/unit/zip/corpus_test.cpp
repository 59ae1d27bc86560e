// Every archive of the public ZIP corpus through the reader, on the in-memory file system: no
// crash, no hang (a generous bound per archive), nothing outside the target folder, no file left
// by a failed entry, output bounded by what the input can hold, and the expected files with their
// CRCs, DOS stamps and attributes. Skipped where the corpus is not beside the project.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "common/error.h"
#include "platform/memory/memory_file_system.h"
#include "support/extraction_handlers.h"
#include "support/zip_writer.h"
#include "unit/zip/corpus_expectations.h"
#include "zip/unzipper.h"

namespace velmora {
namespace {

using testing::CorpusCase;
using testing::ExpectedEntry;
using testing::Verdict;

constexpr const char* kTarget = "C:\\out";
// A hang guard, not a speed claim: the largest corpus archive takes well under a second.
constexpr auto kHangBound = std::chrono::seconds(30);
// Deflate cannot expand one input byte into more than about 1032 output bytes, and entries that
// share their data are refused: more output than this means data was used twice.
constexpr std::uint64_t kMaxExpansion = 1100;

// Names the reader decodes differently from the corpus model on purpose: the model reads every
// name without flag bit 11 as CP437, the reader takes valid UTF-8 with non-ASCII bytes as UTF-8
// and honours Unicode Path fields (0x7075) whose CRC matches (see zip/entry_names.h).
const std::map<std::string, std::string> kDecodedOnPurpose = {
    {"generated/infozip-utf8-unmarked.zip#0", "café.txt"},
    {"generated/infozip-utf8-unmarked.zip#1", "Привет.txt"},
    {"libzip/test-utf8-unmarked.zip#0", "ÄÖÜäöüßćçĉéèêëē"},
    {"commons-compress/COMPRESS-479.zip#0", "Ölfässer.txt"},
    {"commons-compress/COMPRESS-479.zip#1", "€_for_Dollar.txt"},
    {"commons-compress/utf8-winzip-test.zip#0", "€_for_Dollar.txt"},
    {"commons-compress/test-winzip.zip#3", "³zip.zip"},
    {"commons-compress/COMPRESS-214_unix_symlinks.zip#9", "直樹"},
    {"commons-compress/COMPRESS-214_unix_symlinks.zip#19", "\xEF\xA6\x99"},  // U+F999
    {"commons-compress/COMPRESS-214_unix_symlinks.zip#20", "\xEF\xA6\x99"},
    {"zip2/windows-7zip.zip#0", "你好.txt"},
    {"zip2/chinese.zip#0", "七个房间.txt"},
};

struct Written {
    std::string name;
    std::string content;
    DosDateTime stamp;
    std::uint32_t attributes = 0;
};

std::string expectedName(const CorpusCase& c, const ExpectedEntry& e) {
    const auto it = kDecodedOnPurpose.find(c.folder + "/" + c.archive + "#" + std::to_string(e.index));
    return it == kDecodedOnPurpose.end() ? e.outputName : it->second;
}

std::uint32_t expectedAttributes(const ExpectedEntry& e) {
    const std::uint32_t restored = e.attributes & (file_attr::kReadOnly | file_attr::kHidden | file_attr::kSystem |
                                                   file_attr::kArchive);
    // No stored bit: the file keeps the archive bit that Windows gives every new file.
    return restored ? restored : file_attr::kArchive;
}

bool insideTarget(const std::string& key) {
    return key == "C:\\" || key.rfind("C:\\CORPUS", 0) == 0 || key == "C:\\OUT" || key.rfind("C:\\OUT\\", 0) == 0;
}

void checkCase(const CorpusCase& c) {
    memory::MemoryFileSystem fs;
    const std::string archivePath = "C:\\corpus\\" + c.archive;
    fs.writeFile(archivePath,
                 testing::readWholeFile(std::string(VELMORA_CORPUS_DIR) + "/" + c.folder + "/" + c.archive));
    fs.makeFolders(kTarget);

    zip::Unzipper unzipper(fs);
    unzipper.setPassword(c.password);
    try {
        unzipper.setFileName(archivePath);
    } catch (const Error& error) {
        EXPECT_TRUE(c.unreadable || c.lenient) << "could not open: " << error.what();
        EXPECT_FALSE(unzipper.isOpen());
        return;
    }
    unzipper.setBaseDirectory(kTarget);

    std::map<std::size_t, Written> written;
    std::map<std::size_t, std::string> reasons;
    std::set<std::string> extractedKeys;
    std::uint64_t outputBytes = 0;
    // Same-name entries overwrite each other (last wins); a read-only earlier one would refuse
    // the later one, as on Windows, so the handler clears the bit: this test is about content.
    testing::ExtractionHandlers handlers;
    handlers.onConfirmOverwrite = [&](std::string& path, bool&) { fs.setAttributes(path, file_attr::kArchive); };
    handlers.onEntryDone = [&](const zip::EntryOutcome& outcome) {
        if (!outcome.extracted) {
            reasons[outcome.index] = outcome.reason;
            return;
        }
        const std::string& path = outcome.targetPath;
        extractedKeys.insert(memory::MemoryFileSystem::key(path));
        outputBytes += fs.readFile(path).size();
        written[outcome.index] = {path.substr(path.find_last_of('\\') + 1), fs.readFile(path), fs.stampOf(path),
                                  *fs.attributes(path)};
    };
    const auto started = std::chrono::steady_clock::now();
    unzipper.extractFiles("*.*", handlers);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kHangBound) << "the extraction did not end in time";

    const std::uint64_t archiveSize = fs.readFile(archivePath).size();
    EXPECT_LE(outputBytes, kMaxExpansion * archiveSize) << "more output than the archive can hold";
    for (const std::string& key : fs.allPaths()) {
        EXPECT_TRUE(insideTarget(key)) << "written outside: " << key;
        if (key.rfind("C:\\OUT\\", 0) == 0) {
            EXPECT_EQ(extractedKeys.count(key), 1u) << "a file that no extracted entry wrote: " << key;
        }
    }

    for (const ExpectedEntry& e : c.entries) {
        SCOPED_TRACE("entry #" + std::to_string(e.index));
        const auto it = written.find(e.index);
        if (e.verdict != Verdict::extract) {
            EXPECT_TRUE(it == written.end()) << "extracted, but expected skip: " << e.skipReason;
            continue;
        }
        if (it == written.end()) {
            EXPECT_TRUE(c.lenient) << "not extracted: " << reasons[e.index];
            continue;
        }
        const Written& w = it->second;
        EXPECT_EQ(w.name, expectedName(c, e));
        EXPECT_EQ(w.content.size(), e.size);
        EXPECT_EQ(testing::zipCrc32(w.content), e.crc);
        EXPECT_EQ(w.stamp.date, e.dosDate);
        EXPECT_EQ(w.stamp.time, e.dosTime);
        EXPECT_EQ(w.attributes, expectedAttributes(e));
    }
    if (c.onlyListed) return;
    for (const auto& [index, w] : written) {
        const bool listed = std::any_of(c.entries.begin(), c.entries.end(),
                                        [&](const ExpectedEntry& e) { return e.index == index; });
        EXPECT_TRUE(listed) << "extracted an entry the model does not know: #" << index << " " << w.name;
    }
}

class ZipCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(ZipCorpus, EveryArchiveGivesTheExpectedFilesAndNothingElse) {
    if (!testing::corpusAvailable(VELMORA_CORPUS_DIR)) GTEST_SKIP() << "no ZIP corpus at " << VELMORA_CORPUS_DIR;
    const std::vector<CorpusCase> cases = testing::loadCorpusCases(VELMORA_CORPUS_DIR);
    bool any = false;
    for (const CorpusCase& c : cases) {
        if (c.folder != GetParam()) continue;
        any = true;
        SCOPED_TRACE(c.folder + "/" + c.archive + " password '" + c.password + "'");
        checkCase(c);
    }
    EXPECT_TRUE(any) << "no expectations found for " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Folders, ZipCorpus,
                         ::testing::Values("commons-compress", "generated", "libarchive", "libzip", "zip2"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace velmora
