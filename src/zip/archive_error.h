// The error raised when an archive as a whole cannot be read.
#pragma once

#include <stdexcept>
#include <string>

#include "common/os_error.h"

namespace velmora::zip {

// The archive cannot be read: no end record, no central directory, or a read failure. The
// unzipper turns it into the error the user sees, naming the archive.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const std::string& what, OsError osError = 0) : std::runtime_error(what), osError_(osError) {}
    OsError osError() const { return osError_; }

private:
    OsError osError_;
};

}  // namespace velmora::zip
