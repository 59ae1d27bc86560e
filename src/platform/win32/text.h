// UTF-8 <-> UTF-16 at the Win32 boundary.
#pragma once

#include <string>

namespace velmora::win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

}  // namespace velmora::win32
