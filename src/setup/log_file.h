// The /LOG file: each line written through at once, prefixed with the local time.
#pragma once

#include <windows.h>

#include <string>

namespace velmora {

class LogFile {
public:
    // Opens (creating or appending to) the file; an empty path or a file that cannot be opened
    // gives a log that writes nothing.
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void writeLine(const std::string& line);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace velmora
