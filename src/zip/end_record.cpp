// End-record search: candidates from the end of the file, self-consistent ones first.
#include "zip/end_record.h"

#include <algorithm>
#include <vector>

#include "zip/archive_error.h"
#include "zip/byte_cursor.h"
#include "zip/zip_format.h"

namespace velmora::zip {

namespace {

constexpr std::size_t kMaxCommentLength = 0xFFFF;
constexpr std::size_t kProbe = 64;

struct Candidate {
    std::uint64_t position = 0;  // where the record (classic or ZIP64) starts
    std::uint64_t entries = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;
    bool zip64 = false;  // the numbers above come from a ZIP64 end record
};

std::uint32_t readU32(const std::uint8_t* p) {
    ByteCursor cursor(p, 4);
    return cursor.u32();
}

[[noreturn]] void throwReadError(const FileWindow& window) {
    throw ArchiveError("the archive could not be read", window.readError());
}

bool signatureAt(FileWindow& window, std::uint64_t offset, std::uint32_t signature) {
    const std::uint8_t* bytes = window.view(offset, 4, kProbe);
    if (!bytes && window.readError()) throwReadError(window);
    return bytes && readU32(bytes) == signature;
}

// Replaces saturated classic fields with the ZIP64 end record's, when a locator leads to one.
void followZip64(FileWindow& window, Candidate& candidate) {
    if (candidate.position < fixed_size::kZip64Locator) return;
    const std::uint64_t locatorAt = candidate.position - fixed_size::kZip64Locator;
    const std::uint8_t* locator = window.view(locatorAt, fixed_size::kZip64Locator, kProbe);
    if (!locator) return;
    ByteCursor cursor(locator, fixed_size::kZip64Locator);
    if (cursor.u32() != signature::kZip64Locator) return;
    cursor.skip(4);
    const std::uint64_t recorded = cursor.u64();
    // The record normally sits right before its locator; try the recorded offset first.
    for (std::uint64_t at :
         {recorded, locatorAt >= fixed_size::kZip64EndRecord ? locatorAt - fixed_size::kZip64EndRecord : recorded}) {
        const std::uint8_t* record = window.view(at, fixed_size::kZip64EndRecord, kProbe);
        if (!record || at >= locatorAt) continue;
        ByteCursor fields(record, fixed_size::kZip64EndRecord);
        if (fields.u32() != signature::kZip64EndRecord) continue;
        fields.skip(8 + 2 + 2 + 4 + 4 + 8);
        candidate.entries = fields.u64();
        candidate.directorySize = fields.u64();
        candidate.directoryOffset = fields.u64();
        candidate.position = at;
        candidate.zip64 = true;
        return;
    }
}

std::vector<Candidate> findCandidates(FileWindow& window) {
    const std::uint64_t fileSize = window.fileSize();
    const auto tailLength = static_cast<std::size_t>(
        std::min<std::uint64_t>(fileSize, fixed_size::kEndRecord + kMaxCommentLength));
    if (tailLength < fixed_size::kEndRecord) return {};
    const std::uint64_t tailStart = fileSize - tailLength;
    const std::uint8_t* tail = window.view(tailStart, tailLength);
    if (!tail) throwReadError(window);

    std::vector<Candidate> candidates;
    for (std::size_t at = tailLength - fixed_size::kEndRecord + 1; at-- > 0;) {
        if (readU32(tail + at) != signature::kEndRecord) continue;
        ByteCursor cursor(tail + at, fixed_size::kEndRecord);
        cursor.skip(4 + 2 + 2 + 2);
        Candidate candidate;
        candidate.position = tailStart + at;
        candidate.entries = cursor.u16();
        candidate.directorySize = cursor.u32();
        candidate.directoryOffset = cursor.u32();
        candidates.push_back(candidate);
    }
    // The window is refilled below, which invalidates `tail`: the candidates are copies.
    for (Candidate& candidate : candidates)
        if (candidate.entries == 0xFFFF || candidate.directorySize == 0xFFFFFFFF ||
            candidate.directoryOffset == 0xFFFFFFFF)
            followZip64(window, candidate);
    return candidates;
}

bool isEmptyArchive(const Candidate& candidate) { return candidate.entries == 0 && candidate.directorySize == 0; }

// The directory of `candidate` when it starts at `start`.
DirectoryLocation locationOf(const Candidate& candidate, std::uint64_t start) {
    DirectoryLocation location;
    location.start = start;
    location.limit = candidate.position;
    location.size = candidate.directorySize;
    location.shift = static_cast<std::int64_t>(start - candidate.directoryOffset);
    location.entries = candidate.entries;
    location.zip64 = candidate.zip64;
    location.empty = isEmptyArchive(candidate);
    return location;
}

}  // namespace

DirectoryLocation locateCentralDirectory(FileWindow& window) {
    const std::vector<Candidate> candidates = findCandidates(window);
    if (candidates.empty()) throw ArchiveError("it has no end of central directory record");

    for (const Candidate& candidate : candidates) {
        if (isEmptyArchive(candidate)) {
            if (candidate.directoryOffset == candidate.position) return locationOf(candidate, candidate.position);
            continue;
        }
        if (candidate.directoryOffset < candidate.position &&
            signatureAt(window, candidate.directoryOffset, signature::kCentralHeader))
            return locationOf(candidate, candidate.directoryOffset);
    }
    // Re-base only when no record fits as it stands: a wrong re-base lands on a later central
    // record and silently loses entries.
    for (const Candidate& candidate : candidates) {
        if (isEmptyArchive(candidate)) continue;
        // Where the directory must start if it ends right at the record.
        if (candidate.directorySize > candidate.position) continue;
        const std::uint64_t start = candidate.position - candidate.directorySize;
        if (start == candidate.directoryOffset) continue;  // already tried as it stands
        if (signatureAt(window, start, signature::kCentralHeader)) return locationOf(candidate, start);
    }
    throw ArchiveError("its central directory was not found");
}

}  // namespace velmora::zip
