// Who hears one extraction: the overwrite question, the item meter and every entry's outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zip/entry_problem.h"

namespace velmora::zip {

// What happened to one entry that the mask selected (or, for entryNotSelected, did not).
struct EntryOutcome {
    std::size_t index = 0;   // the entry's position in the archive's central directory
    std::string storedName;  // as stored in the archive (UTF-8)
    std::string targetPath;  // empty when no target could be formed
    bool extracted = false;
    std::uint64_t size = 0;  // the bytes written, when it was extracted
    // A file of its name was already in the target folder (the overwrite question was asked).
    bool foundExisting = false;
    EntryProblem problem = EntryProblem::none;  // the kind of reason, when it was skipped
    std::string reason;                         // why it was skipped, when it was
};

// Passed to each extractFiles call and heard only during it, so that nothing of one caller's
// stays wired to the unzipper after the call. Every member has a default: overwrite (the
// question is answered as it comes), and hear nothing.
class ExtractionObserver {
public:
    virtual ~ExtractionObserver() = default;
    // Asked before an existing file is overwritten, with `confirm` true: false skips the entry.
    // `path` may be changed to put the entry elsewhere.
    virtual void confirmOverwrite(std::string& /*path*/, bool& /*confirm*/) {}
    // The attribute bits the file written for `outcome` is given: `restored` are the entry's
    // stored bits (the archive bit alone where it stores none), which is what a file gets unless
    // its caller wants it otherwise.
    virtual std::uint32_t attributesToGive(const EntryOutcome& /*outcome*/, std::uint32_t restored) { return restored; }
    // The item meter: blocks (0 to 10) done of the current entry, on every change.
    virtual void meterChanged(int /*blocks*/) {}
    // Every selected entry's outcome, after it was handled.
    virtual void entryDone(const EntryOutcome& /*outcome*/) {}
    // Every entry the mask did not select (reason "not selected by the mask"), for tools that
    // report on the whole archive.
    virtual void entryNotSelected(const EntryOutcome& /*outcome*/) {}
};

}  // namespace velmora::zip
