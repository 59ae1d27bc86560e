// Port: other programs' hold on files: whether one holds a file open, so that the file cannot be
// replaced, and asking the holders to close.
#pragma once

#include <string>
#include <vector>

#include "platform/os_result.h"
#include "platform/windows_error_text.h"

namespace velmora {

// What came of asking the holders to close.
struct CloseRequest {
    OsError error = os_error::kSuccess;  // why they could not be asked, or did not all close
    std::vector<std::string> programs;   // the programs asked, as the system names them
};

class FileHolders {
public:
    virtual ~FileHolders() = default;
    // Whether another program holds the file at `path` open, or runs from it: an open of it for
    // writing that shares nothing fails with a sharing or lock violation. False for a path that
    // names no file, and for any other failure (a read-only file's, say: the write that replaces
    // the file reports its own).
    virtual bool heldByAnother(const std::string& path) = 0;
    // Asks every program that holds one of `paths` open to close, and returns once they have
    // closed or it failed. The system names the programs it asked where it can.
    virtual CloseRequest askHoldersToClose(const std::vector<std::string>& paths) = 0;
    // The system's words for an error askHoldersToClose reported (Windows' English texts unless
    // overridden).
    virtual std::string describeError(OsError code) const { return windowsErrorText(code); }
};

}  // namespace velmora
