// A path in the form the file-system adapter hands it to Windows.
#pragma once

#include <string>

#include "platform/long_paths.h"

namespace velmora::win32 {

// A path as given while Windows takes it plainly for its use; beyond the plain limits (260, or
// 248 for a folder being created) its full path in the \\?\ form, which the system takes up to
// 32,767 characters. Every Win32 call of the file-system adapter takes its path through one, so
// none hands Windows a path that it would refuse for its length (Wine does not refuse them, so
// the type is what keeps a call from passing a path without it).
class SystemPath {
public:
    explicit SystemPath(const std::string& path, long_paths::PathUse use = long_paths::PathUse::file);
    const wchar_t* c_str() const { return wide_.c_str(); }
    const std::wstring& wide() const { return wide_; }

private:
    std::wstring wide_;
};

// The full path Windows makes of `path` (against the current directory, "." and ".." resolved,
// forward slashes turned), empty when it cannot make one.
std::wstring fullPathOf(const std::wstring& path);

}  // namespace velmora::win32
