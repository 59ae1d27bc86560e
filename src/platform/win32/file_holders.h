// The file-holders port on Windows: a share-exclusive open tells a held file; Restart Manager
// asks the holders to close.
#pragma once

#include <string>
#include <vector>

#include "platform/file_holders.h"

namespace velmora::win32 {

class Win32FileHolders : public FileHolders {
public:
    bool heldByAnother(const std::string& path) override;
    CloseRequest askHoldersToClose(const std::vector<std::string>& paths) override;
    // The system's own text (FormatMessage).
    std::string describeError(OsError code) const override;
};

}  // namespace velmora::win32
