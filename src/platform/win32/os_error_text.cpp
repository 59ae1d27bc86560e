// Error numbers to text on Windows: the system's own message.
#include "platform/win32/os_error_text.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace velmora::win32 {

std::string describeOsError(OsError code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || !buffer) return "System error " + std::to_string(code) + ".";
    std::wstring text(buffer, length);
    LocalFree(buffer);  // nothing to do about a failure: the text is copied
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return narrow(text);
}

}  // namespace velmora::win32
