// The /LOG file: each line written through at once, prefixed with the local time.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/scoped_handle.h"

namespace velmora {

class LogFile {
public:
    // Opens (creating or appending to) the file; an empty path or a file that cannot be opened
    // gives a log that writes nothing.
    explicit LogFile(const std::string& path);

    bool isOpen() const { return file_.valid(); }
    void writeLine(const std::string& line);

private:
    win32::ScopedKernelHandle file_;
};

}  // namespace velmora
