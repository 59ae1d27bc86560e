// The setup log's file.
#include "setup/log_file.h"

#include <cstdio>
#include <vector>

#include "log/daily_log.h"
#include "platform/win32/last_error.h"
#include "platform/win32/text.h"

namespace velmora {

namespace {

// A Win32 call that fills a buffer of the size it asks for: asked once for the size, then
// filled. Empty text with the error when either call fails.
template <typename Fill>
OsResult<std::wstring> filledText(Fill fill) {
    const DWORD needed = fill(0, nullptr);
    if (needed == 0) return osFailure(win32::lastError());
    std::vector<wchar_t> buffer(needed);
    const DWORD length = fill(needed, buffer.data());
    if (length == 0 || length >= needed)
        return osFailure(length == 0 ? win32::lastError() : os_error::kInvalidParameter);
    return std::wstring(buffer.data(), length);
}

// The log is read while the run writes it (an administrator watching a deployment), and by
// nobody else's writes: shared for reading only.
HANDLE openForAppending(const std::wstring& path, DWORD disposition) {
    return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

LogFile LogFile::appendingTo(const std::string& path) {
    LogFile log;
    // The full path now: the run makes other folders current later, and the completion page
    // names the file.
    const std::wstring wide = win32::widen(path);
    const OsResult<std::wstring> full = filledText(
        [&](DWORD size, wchar_t* buffer) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
    if (!full) {
        log.error_ = full.error();
        return log;
    }
    log.file_.reset(openForAppending(*full, OPEN_ALWAYS));
    if (!log.file_.valid()) {
        log.error_ = win32::lastError();
        return log;
    }
    log.path_ = win32::narrow(*full);
    return log;
}

LogFile LogFile::newInTempFolder(const LocalTime& today) {
    LogFile log;
    const OsResult<std::wstring> temp = filledText(
        [](DWORD size, wchar_t* buffer) { return GetTempPathW(size, buffer); });
    if (!temp) {
        log.error_ = temp.error();
        return log;
    }
    const OsResult<std::string> created = log::createDailyLog(
        win32::narrow(*temp), today, [&log](const std::string& path) -> OsError {
            log.file_.reset(openForAppending(win32::widen(path), CREATE_NEW));
            return log.file_.valid() ? os_error::kSuccess : win32::lastError();
        });
    if (!created) {
        log.error_ = created.error();
        return log;
    }
    log.path_ = *created;
    return log;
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
    // A line that cannot be written has nowhere else to be reported: the run goes on without it.
    WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void LogFile::forceToDisk() {
    // As a line that cannot be written, a log that cannot be forced has nowhere to say so.
    if (isOpen()) FlushFileBuffers(file_.get());
}

}  // namespace velmora
