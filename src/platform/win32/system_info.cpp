// The system-information port from the environment block, the system folders and the shell.
#include "platform/win32/system_info.h"

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    const ScopedEnvironmentBlock block(GetEnvironmentStringsW());
    if (!block.valid()) return entries;  // no block: an empty list, as for an empty environment
    // "NAME=value\0NAME=value\0...\0\0"
    for (const wchar_t* entry = block.get(); *entry; entry += wcslen(entry) + 1)
        if (entry[0] != L'=') entries.push_back(narrow(entry));
    return entries;
}

// GetWindowsDirectoryW / GetSystemDirectoryW: "" when the call fails.
template <typename Call>
std::string systemFolder(Call call) {
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = call(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    return narrow(std::wstring(buffer, length));
}

// A shell folder's file-system path, "" when the shell has no such folder or it has no path.
std::string shellFolder(int csidl) {
    ScopedItemIdList list;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, list.receive())) || !list.valid()) return {};
    wchar_t path[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListW(list.get(), path)) return {};
    return narrow(path);
}

}  // namespace

OperatingSystemLists Win32SystemInfo::refreshOperatingSystem() {
    OperatingSystemLists lists;
    lists.environment = environmentEntries();
    lists.folders = {
        "Windows=" + systemFolder(GetWindowsDirectoryW),
        "System=" + systemFolder(GetSystemDirectoryW),
        "CommonDesktopDir=" + shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY),
        "CommonPrograms=" + shellFolder(CSIDL_COMMON_PROGRAMS),
        "DesktopDir=" + shellFolder(CSIDL_DESKTOPDIRECTORY),
        "Programs=" + shellFolder(CSIDL_PROGRAMS),
        "ProgramFiles=" + shellFolder(CSIDL_PROGRAM_FILES),
    };
    return lists;
}

}  // namespace velmora::win32
