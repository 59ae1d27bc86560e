// The ANSI code page port over MultiByteToWideChar.
#include "platform/win32/code_page.h"

#include <windows.h>

#include <climits>

#include "common/error.h"
#include "common/os_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

[[noreturn]] void conversionFailed(DWORD error) {
    throw Error("The text could not be converted from code page " + std::to_string(GetACP()) + ". " +
                describeOsError(error));
}

}  // namespace

unsigned Win32AnsiCodePage::number() const { return GetACP(); }

std::optional<std::string> Win32AnsiCodePage::toUtf8(std::string_view bytes) const {
    if (bytes.empty()) return std::string();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw Error("The text is too long to convert.");
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS: a byte without a character fails the call instead of becoming a
    // replacement character that would name a folder nobody asked for.
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_NO_UNICODE_TRANSLATION) return std::nullopt;
        conversionFailed(error);
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) != length)
        conversionFailed(GetLastError());
    return narrow(wide);
}

}  // namespace velmora::win32
