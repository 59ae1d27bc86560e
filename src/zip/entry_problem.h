// The kinds of trouble an archive entry can run into, and the error that carries one.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/os_error.h"
#include "platform/os_result.h"

namespace velmora::zip {

// Why an entry selected by a mask was not written. Each kind maps to the reason text that
// an extraction observer hears (and zipcheck reports).
enum class EntryProblem {
    none,               // extracted
    directory,          // a folder entry: folders are never files
    overwriteDeclined,  // the overwrite question was answered no
    unsafeName,         // the file-name part could name something outside the target folder
    unsupported,        // version, method, ZIP64 or encryption that this reader does not read
    wrongPassword,      // no password, or the password fails the verifier byte
    format,             // damaged or inconsistent layout or data (bad deflate, sizes, overlap)
    crc,                // the data does not match its stored CRC-32
    io,                 // reading the archive or writing the file failed
};

// A short lower-case name for the kind ("wrong password", "CRC", ...).
const char* problemName(EntryProblem problem);

// Thrown inside the extraction of one entry; the entry is then skipped and the run goes on. An
// operating-system failure carries its number: the unzipper adds the file system's words for it.
class EntryError : public std::runtime_error {
public:
    EntryError(EntryProblem problem, const std::string& reason, OsError osError = os_error::kSuccess)
        : std::runtime_error(reason),
          problem_(problem),
          osError_(osError) {}
    EntryProblem problem() const { return problem_; }
    OsError osError() const { return osError_; }

private:
    EntryProblem problem_;
    OsError osError_;
};

// What a read of `wanted` bytes of an entry's data that gave `got` means for the entry: nothing
// when it got them all.
std::optional<EntryError> dataReadProblem(const OsResult<std::size_t>& got, std::size_t wanted);

}  // namespace velmora::zip
