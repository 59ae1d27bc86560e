// UTF-8 <-> UTF-16 at the Win32 boundary.
#include "platform/win32/text.h"

#include <windows.h>

namespace velmora::win32 {

std::wstring widen(const std::string& utf8) {
    // The conversion call rejects a length of 0, so empty text is answered before it.
    if (utf8.empty()) return {};
    // Measures only. With the byte count passed, no terminator is counted and embedded nulls
    // survive: the two bytes of "é" give 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), length);
    return result;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

}  // namespace velmora::win32
