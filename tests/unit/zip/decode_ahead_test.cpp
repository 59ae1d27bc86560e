// Decoding ahead on a worker thread: an extraction with it gives what the same extraction on the
// one thread gives (each entry's outcome and reason, every file's bytes), whatever it meets on the
// way, and one that its observer ends early stops the worker and leaves the unzipper usable.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "unit/zip/unzipper_test_support.h"
#include "zip/entry_data.h"

namespace velmora {
namespace {

using testing::noise;
using testing::UnzipRig;
using testing::ZipEntry;
using testing::ZipLayout;
using testing::ZipWriter;
using zip::EntryDataReader;
using zip::EntryProblem;

// Text that deflates well, so that an entry's output is many pieces of its input.
std::string text(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < size) bytes += "line " + std::to_string(random() % 1000) + " of the report\r\n";
    bytes.resize(size);
    return bytes;
}

const std::string kPassword = "ahead";

// Twelve entries of many sizes and both methods, all but one encrypted, with more compressed data
// than the worker is started for.
std::vector<ZipEntry> mixedEntries() {
    const std::vector<std::size_t> sizes = {300000, 10, 0, 200000, 1, 65536, 5000, 700000, 64, 90000, 3, 2500000};
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto seed = static_cast<unsigned>(100 + i);
        ZipEntry entry = ZipEntry::file("f" + std::to_string(i) + ".bin",
                                        i % 3 == 0 ? text(sizes[i], seed) : noise(sizes[i], seed));
        if (i % 3 == 0) entry.deflated(6);
        if (i != 6) entry.encrypted(kPassword);
        entries.push_back(entry);
    }
    return entries;
}

struct Case {
    const char* what;
    std::string password = kPassword;
    // Changes the entries before the archive is written, then the archive's bytes.
    std::function<void(std::vector<ZipEntry>&)> entries;
    std::function<void(std::string& archive, const ZipLayout& layout)> damage;
    // Sets the scene on the machine (a file there, a full disk, the overwrite answer).
    std::function<void(UnzipRig&)> scene;
};

struct Result {
    std::vector<std::string> outcomes;
    std::map<std::string, std::string> files;  // each file's size and CRC: a short message when they differ
};

Result extract(const Case& c, bool decodeAhead) {
    std::vector<ZipEntry> entries = mixedEntries();
    if (c.entries) c.entries(entries);
    ZipWriter writer;
    for (const ZipEntry& entry : entries) writer.add(entry);
    writer.addFile("skipped.txt", "not selected");
    ZipLayout layout;
    std::string archive = writer.bytes(&layout);
    std::size_t compressed = 0;
    for (const auto& entry : layout.entries) compressed += entry.dataSize;
    EXPECT_GE(compressed, EntryDataReader::kDecodeAheadFrom) << "too little data to start the worker";
    if (c.damage) c.damage(archive, layout);

    UnzipRig rig;
    if (c.scene) c.scene(rig);
    rig.unzipper.setDecodeAhead(decodeAhead);
    rig.open(archive, c.password);
    Result result;
    for (const zip::EntryOutcome& outcome : rig.extract("*.bin"))
        result.outcomes.push_back(outcome.storedName + ": " + (outcome.extracted ? "extracted" : outcome.reason));
    for (const std::string& key : rig.targetContents()) {
        const std::string bytes = rig.fs.readFile(rig.target(key));
        result.files[key] = std::to_string(bytes.size()) + " bytes, CRC " + std::to_string(testing::zipCrc32(bytes));
    }
    return result;
}

TEST(UnzipperDecodeAhead, GivesWhatDecodingOnTheOneThreadGives) {
    const std::vector<Case> cases = {
        {"every entry whole"},
        {"a wrong password, told at each entry before any data", "wrong"},
        {"a CRC off in its low bits (the check byte passes)", kPassword,
         [](std::vector<ZipEntry>& entries) { entries[7].lyingCrc(testing::zipCrc32(entries[7].content) ^ 1u); }},
        {"a declared size shorter than the data, in the largest entry", kPassword,
         [](std::vector<ZipEntry>& entries) { entries[11].lyingSizes(std::nullopt, 1000000); }},
        {"deflate data damaged half-way through an entry",
         kPassword,
         {},
         [](std::string& archive, const ZipLayout& layout) {
             testing::flipByte(archive, layout.entries[0].dataOffset + layout.entries[0].dataSize / 2);
         }},
        {"a declined overwrite and a full disk half-way through a file",
         kPassword,
         {},
         {},
         [](UnzipRig& rig) {
             rig.fs.writeFile(rig.target("f8.bin"), "kept");
             rig.handlers.onConfirmOverwrite = [](std::string& path, bool& confirm) {
                 confirm = path.find("f8.bin") == std::string::npos;
             };
             rig.fs.writeFault = [](const std::string& target, std::uint64_t written) -> OsError {
                 return target.find("f11.bin") != std::string::npos && written >= 400000 ? 112 : 0;
             };
         }},
    };
    for (const Case& c : cases) {
        const Result alone = extract(c, false);
        const Result ahead = extract(c, true);
        EXPECT_EQ(ahead.outcomes, alone.outcomes) << c.what;
        EXPECT_EQ(ahead.files, alone.files) << c.what;
    }
}

// The observer ends the extraction (as a fatal stop or the user's closing does) while the worker
// runs ahead: the call ends at once, and the next extraction decodes everything again.
TEST(UnzipperDecodeAhead, AnExtractionEndedByItsObserverStopsTheWorker) {
    ZipWriter writer;
    std::vector<std::string> contents;
    for (const ZipEntry& entry : mixedEntries()) {
        writer.add(entry);
        contents.push_back(entry.content);
    }
    UnzipRig rig;
    rig.unzipper.setDecodeAhead(true);
    rig.open(writer, kPassword);
    struct Stop {};
    int meterChanges = 0;
    rig.handlers.onMeterChange = [&meterChanges](int) {
        if (++meterChanges == 3) throw Stop{};
    };
    EXPECT_THROW(rig.extract("*.bin"), Stop);

    rig.handlers.onMeterChange = nullptr;
    const auto outcomes = rig.extract("*.bin");
    ASSERT_EQ(outcomes.size(), contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        EXPECT_TRUE(outcomes[i].extracted) << outcomes[i].storedName << ": " << outcomes[i].reason;
        EXPECT_EQ(rig.fs.readFile(rig.target(outcomes[i].storedName)), contents[i]) << outcomes[i].storedName;
    }
}

}  // namespace
}  // namespace velmora
