// The install run's tally of what it did not do: the parts of the product that are missing
// although the run went on to its end.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::install {

// Counted as the run goes. The run neither stops nor asks for any of these; the completion page,
// the log and an unattended run's exit code say that the installation is not whole.
struct InstallTally {
    // Entries the manifest's lines selected that were skipped (a folder entry is no file and is
    // not counted), and the files of a <Windows> line when the host reported no Windows folder.
    int filesNotInstalled = 0;
    // Links whose save failed, or that were not tried because the host left out their folder.
    int linksNotMade = 0;
    // Registrations that did not start, or whose regsvr32 ended with an exit code other than 0.
    int componentsNotRegistered = 0;
    bool databaseNotCopied = false;
    // The record's key was made, but not every value was written (its mark included).
    bool recordIncomplete = false;
    // The entry in Windows' list of installed programs was not written whole.
    bool uninstallEntryIncomplete = false;

    bool empty() const { return *this == InstallTally{}; }
    bool operator==(const InstallTally&) const = default;
};

// What is missing, as one list for a sentence: "2 files, 1 link, the database, the installation
// record and the uninstall entry". Empty for an empty tally.
std::string describeMissingParts(const InstallTally& tally);

// A count with its noun, as the log and the completion page word it: "1 file", "3 files".
std::string countOf(std::size_t count, const char* singular, const char* plural);

}  // namespace velmora::install
