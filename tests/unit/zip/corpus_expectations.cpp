// Parsing the corpus's EXPECTED.txt and README.md files.
#include "unit/zip/corpus_expectations.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace velmora::testing {

namespace {

const char* const kFolders[] = {"commons-compress", "generated", "libarchive", "libzip", "zip2"};

// "2021-06-15 12:34:56" or "INVALID(1980-00-00 00:00:00)" as DOS date and time.
void parseStamp(const std::string& line, ExpectedEntry& entry) {
    // The search for the next space starts one past the match, because " m=" itself begins with a
    // space. In " m=8 2021-06-15" it stops after the 8, and the added 1 lands on the year.
    std::size_t at = line.find(" m=");
    at = line.find(' ', at + 1) + 1;
    if (line.compare(at, 8, "INVALID(") == 0) at += 8;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(line.c_str() + at, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    // DOS packs the date as 7 bits of years since 1980, 4 of month and 5 of day: 2021-06-15 gives
    // 41, 6, 15, which is 0x52CF. An INVALID(1980-00-00 00:00:00) stamp packs to 0 for both date
    // and time.
    entry.dosDate = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    // Seconds are kept in steps of two, so 12:34:56 stores 28 and gives 0x645C, the same as
    // 12:34:57 would.
    entry.dosTime = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// "   #3 'name'  need=2.0 fl=0000 m=8 <stamp> attr=20 -> EXTRACT  [out size=9 crc=21c96313]  {...}"
ExpectedEntry parseEntry(const std::string& line) {
    ExpectedEntry entry;
    entry.index = std::stoul(line.substr(line.find('#') + 1));
    parseStamp(line, entry);
    const std::size_t attr = line.find(" attr=", line.find(" m="));
    entry.attributes = static_cast<std::uint8_t>(std::stoul(line.substr(attr + 6, 2), nullptr, 16));
    const std::size_t arrow = line.find(" -> ", attr);
    const std::string verdict = line.substr(arrow + 4);
    if (verdict.rfind("SKIP(", 0) == 0) {
        entry.verdict = Verdict::skip;
        entry.skipReason = verdict.substr(
            5, verdict.find(')') == std::string::npos ? std::string::npos : verdict.rfind(')') - 5);
        return entry;
    }
    entry.verdict = verdict.rfind("EXTRACT-IF-NO-OVERLAP-CHECK", 0) == 0 ? Verdict::extractIfNoOverlapCheck
                                                                         : Verdict::extract;
    const std::size_t open = verdict.find('[');
    const std::size_t crc = verdict.find(" crc=", open);
    const std::size_t size = verdict.rfind(" size=", crc);
    entry.outputName = verdict.substr(open + 1, size - open - 1);
    entry.size = std::stoull(verdict.substr(size + 6));
    entry.crc = static_cast<std::uint32_t>(std::stoul(verdict.substr(crc + 5, 8), nullptr, 16));
    return entry;
}

// Archives whose README row calls them lenient.
std::set<std::string> lenientArchives(const std::string& folderDir) {
    // A README that cannot be read gives an empty set, so its archives are held to the strict
    // expectations.
    std::set<std::string> lenient;
    std::istringstream readme(readWholeFile(folderDir + "/README.md"));
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| ", 0) != 0) continue;
        const std::string name = line.substr(2, line.find(" |") - 2);
        // The strictness column, or an expected column that starts "lenient:".
        if (line.find("| lenient |") != std::string::npos || line.find("| lenient:") != std::string::npos)
            lenient.insert(name);
    }
    return lenient;
}

// `after` must end with the opening quote, as the result starts right behind it and runs to the
// next quote. A missing label gives an empty string, which for a password means none.
std::string quoted(const std::string& line, const std::string& after) {
    const std::size_t start = line.find(after);
    if (start == std::string::npos) return {};
    const std::size_t open = start + after.size();
    return line.substr(open, line.find('\'', open) - open);
}

}  // namespace

std::string readWholeFile(const std::string& path) {
    // Binary mode keeps "\r\n" and other bytes unchanged on Windows, which sizes and CRCs depend
    // on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool corpusAvailable(const std::string& corpusDir) {
    return std::ifstream(corpusDir + "/README.md", std::ios::binary).is_open();
}

std::vector<CorpusCase> loadCorpusCases(const std::string& corpusDir) {
    std::vector<CorpusCase> cases;
    for (const char* folder : kFolders) {
        const std::string folderDir = corpusDir + "/" + folder;
        const std::set<std::string> lenient = lenientArchives(folderDir);
        std::istringstream expected(readWholeFile(folderDir + "/EXPECTED.txt"));
        for (std::string line; std::getline(expected, line);) {
            if (line.rfind("== ", 0) == 0) {
                CorpusCase next;
                next.folder = folder;
                // "== a.zip (" gives "a.zip". The name has to be set before the lenient lookup
                // below, which uses it as the key.
                next.archive = line.substr(3, line.find(" (") - 3);
                next.password = quoted(line, "password='");
                next.lenient = lenient.count(next.archive) > 0;
                cases.push_back(std::move(next));
            } else if (line.rfind("--- same archive, wrong password '", 0) == 0 && !cases.empty()) {
                // Only the entry the wrong password was chosen for is listed: the others fail on
                // the verifier byte, which the entry's own row does not say.
                CorpusCase next = cases.back();
                // The copy keeps the folder, archive and flags of the case before it; the password
                // and rows are replaced, since the old rows describe a run with another password.
                next.password = quoted(line, "wrong password '");
                next.entries.clear();
                next.onlyListed = true;
                cases.push_back(std::move(next));
            } else if (line.rfind("   ARCHIVE:", 0) == 0 && !cases.empty()) {
                cases.back().unreadable = true;
            } else if (line.rfind("   #", 0) == 0 && !cases.empty()) {
                cases.back().entries.push_back(parseEntry(line));
            }
        }
    }
    return cases;
}

}  // namespace velmora::testing
