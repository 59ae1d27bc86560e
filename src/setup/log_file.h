// The setup log's file: the one /LOG names, appended to, or a new one of the day in the user's
// temp folder; each line handed to the system at once (a program that ends at once loses none),
// prefixed with the local time, and forced to the disk where a line must outlast a power cut.
#pragma once

#include <windows.h>

#include <string>

#include "common/os_error.h"
#include "platform/clock.h"
#include "platform/win32/scoped_handle.h"

namespace velmora {

class LogFile {
public:
    // Opens the file /LOG names for appending, creating it when it is missing.
    static LogFile appendingTo(const std::string& path);
    // Creates a new log in the user's temp folder, named for `today` and the first free number
    // (see log/daily_log.h), so that no earlier log is ever written over.
    static LogFile newInTempFolder(const LocalTime& today);

    bool isOpen() const { return file_.valid(); }
    // The file's full path; empty when none is open.
    const std::string& path() const { return path_; }
    // Why no file is open (0 when one is).
    OsError error() const { return error_; }

    // Writes nothing when no file is open.
    void writeLine(const std::string& line);
    // Forces the lines written so far to the disk (FlushFileBuffers), so that a power cut cannot
    // take them; not done for every line, which would cost a disk write each.
    void forceToDisk();

private:
    LogFile() = default;

    win32::ScopedKernelHandle file_;
    std::string path_;
    OsError error_ = os_error::kSuccess;
};

}  // namespace velmora
