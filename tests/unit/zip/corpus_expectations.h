// The ZIP corpus's expectations: each folder's EXPECTED.txt (per-entry verdicts) and README.md
// (which archives are "lenient").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

enum class Verdict { extract, extractIfNoOverlapCheck, skip };

struct ExpectedEntry {
    std::size_t index = 0;
    Verdict verdict = Verdict::skip;
    std::string skipReason;  // the model's reason, for messages
    std::string outputName;  // file-name part written (EXTRACT rows)
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint16_t dosDate = 0;
    std::uint16_t dosTime = 0;
    std::uint8_t attributes = 0;  // the stored DOS attribute byte
};

// One run of the reader over an archive: the archive with one password.
struct CorpusCase {
    std::string folder;       // "libzip", "generated", ...
    std::string archive;      // file name inside the folder
    std::string password;     // empty: none
    bool unreadable = false;  // the model rejects the archive as a whole ("ARCHIVE:" line)
    bool lenient = false;     // a reader may extract fewer entries (never other content)
    bool onlyListed = false;  // entries without a row are not checked (the wrong-password runs)
    std::vector<ExpectedEntry> entries;
};

// Whether the public corpus is at `corpusDir` (its README.md is there). Without it the tests that
// read it are skipped, naming the folder they looked for.
bool corpusAvailable(const std::string& corpusDir);

// Every case of every folder under `corpusDir`, "same archive, wrong password" runs included.
std::vector<CorpusCase> loadCorpusCases(const std::string& corpusDir);

// The whole of a file's bytes (empty when it cannot be read).
std::string readWholeFile(const std::string& path);

}  // namespace velmora::testing
