// The kinds of trouble an archive entry can run into, and the error that carries one.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora::zip {

// Why an entry selected by a mask was not written. Each kind maps to the reason text that
// onEntryDone (and zipcheck) reports.
enum class EntryProblem {
    none,               // extracted
    directory,          // a folder entry: folders are never files
    overwriteDeclined,  // onConfirmOverwrite answered false
    unsafeName,         // the file-name part could name something outside the target folder
    unsupported,        // version, method, ZIP64 or encryption that this reader does not read
    wrongPassword,      // no password, or the password fails the verifier byte
    format,             // damaged or inconsistent layout or data (bad deflate, sizes, overlap)
    crc,                // the data does not match its stored CRC-32
    io,                 // reading the archive or writing the file failed
};

// Thrown inside the extraction of one entry; the entry is then skipped and the run goes on.
class EntryError : public std::runtime_error {
public:
    EntryError(EntryProblem problem, const std::string& reason)
        : std::runtime_error(reason), problem_(problem) {}
    EntryProblem problem() const { return problem_; }

private:
    EntryProblem problem_;
};

}  // namespace velmora::zip
