// The unzipper component: opens the setup archive and extracts entries by mask into one folder.
//
// Contract (what the install run relies on):
// - setFileName opens the archive read-only and keeps it open until destruction or the next
//   setFileName; while it is open others may read it but not write, rename or delete it, so that
//   it stays the archive the program checked at start. A missing, empty or unreadable archive
//   raises an Error with a clear text, and no archive is open afterwards.
// - The password is tried for each encrypted entry (traditional PKWARE encryption).
// - setBaseDirectory drops one trailing backslash, but not one that follows a drive colon; a
//   folder that does not exist raises "Directory does not exist" while an archive is open.
// - extractFiles(mask text, observer) extracts, in the archive's order, every entry whose stored
//   name matches the mask text (see mask.h), each written flat as BaseDirectory + "\" + its
//   file-name part. With no archive open it raises "Archive does not exist - Filename is blank".
//   The observer is heard during that call only (see extraction_observer.h).
// - Per entry: the meter is cleared; the target path is formed; confirmOverwrite is asked only
//   when a file exists there (Confirm passed as true; false skips the entry); the data is
//   decrypted, inflated and checked; the file replaces any file of that path; the stored DOS
//   date/time and attributes are restored (the archive bit alone where none is stored; the
//   observer may give others). A
//   failing entry is skipped without a message (only entryDone hears of it), leaves no partial
//   file and never damages the file that was there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "zip/extraction_observer.h"
#include "zip/mask.h"

namespace velmora::zip {

class Archive;
struct CentralEntry;

class Unzipper {
public:
    explicit Unzipper(FileSystem& fileSystem);
    ~Unzipper();
    Unzipper(const Unzipper&) = delete;
    Unzipper& operator=(const Unzipper&) = delete;

    void setFileName(const std::string& path);
    const std::string& fileName() const { return fileName_; }
    bool isOpen() const;
    // The open archive's file, whose bytes every extraction reads; nullptr when none is open.
    InputFile* archiveFile();

    void setPassword(std::string password) { password_ = std::move(password); }

    // Whether each extraction decodes its entries on a worker thread while this one writes them
    // (see decode_ahead.h): worth it where the process may run on more than one processor. Off
    // until asked for; it changes nothing of what an extraction does or reports.
    void setDecodeAhead(bool on);

    void setBaseDirectory(const std::string& folder);
    const std::string& baseDirectory() const { return baseDirectory_; }

    void extractFiles(const std::string& maskText, ExtractionObserver& observer);

    // The file names (file-name parts) that extractFiles with this mask text would write, in the
    // archive's order: the selected entries but those refused before any file is touched (folder
    // entries, unsafe names, entries this reader cannot extract). Empty with no archive open.
    std::vector<std::string> fileNamesSelectedBy(const std::string& maskText) const;

private:
    EntryOutcome extractEntry(const CentralEntry& entry, TargetFolder& folder, ExtractionObserver& observer);
    void writeEntry(const CentralEntry& entry, TargetFolder& folder, const std::string& fileName, EntryOutcome& outcome,
                    ExtractionObserver& observer);
    void setMeter(int blocks, ExtractionObserver& observer);

    FileSystem& fileSystem_;
    std::unique_ptr<Archive> archive_;
    // Each entry's name prepared for mask matching once, when the archive is opened: every
    // extractFiles call asks its masks about every entry.
    std::vector<MatchName> matchNames_;
    std::string fileName_;
    std::string password_;
    std::string baseDirectory_;
    int meterBlocks_ = 0;
    bool decodeAhead_ = false;
};

}  // namespace velmora::zip
