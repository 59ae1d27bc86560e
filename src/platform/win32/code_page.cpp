// The ANSI code page port over MultiByteToWideChar.
#include "platform/win32/code_page.h"

#include <windows.h>

#include <climits>

#include "platform/win32/last_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

unsigned Win32AnsiCodePage::number() const { return GetACP(); }

OsResult<std::string> Win32AnsiCodePage::toUtf8(std::string_view bytes) const {
    if (bytes.empty()) return std::string();
    // The call counts the bytes in an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return osFailure(ERROR_ARITHMETIC_OVERFLOW);
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS: a byte without a character fails the call (ERROR_NO_UNICODE_TRANSLATION)
    // instead of becoming a replacement character that would name a folder nobody asked for.
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0) return osFailure(lastError());
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) != length)
        return osFailure(lastError());
    return narrow(wide);
}

std::string Win32AnsiCodePage::describeError(OsError code) const { return describeOsError(code); }

}  // namespace velmora::win32
