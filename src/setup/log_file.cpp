// The /LOG file.
#include "setup/log_file.h"

#include <cstdio>

#include "platform/win32/text.h"

namespace velmora {

LogFile::LogFile(const std::string& path) {
    if (path.empty()) return;
    file_.reset(CreateFileW(win32::widen(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
}

void LogFile::writeLine(const std::string& line) {
    if (!isOpen()) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    const std::string text = stamp + line + "\r\n";
    DWORD written = 0;
    WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace velmora
