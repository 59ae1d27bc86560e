// Reads a .lnk file back through the shell's link object, for the Windows link tests.
#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/text.h"

namespace velmora::testing {

// Loads a .lnk file into a shell link object and copies its properties into plain strings and
// numbers that a test can compare. Every getter writes into one shared buffer, so each text is
// converted before the next call overwrites it. A failure at any step gives nullopt, so a returned
// LinkContents is always completely filled. COM must be initialised on the calling thread first.
struct LinkContents {
    std::string target;
    std::string description;
    std::string workingDirectory;
    std::string arguments;
    std::string iconLocation;
    WORD hotKey = 0;
    int showCommand = 0;
};

// nullopt when the file cannot be loaded as a link.
inline std::optional<LinkContents> readLink(const std::string& linkPath) {
    win32::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())))
        return std::nullopt;
    win32::ComPtr<IPersistFile> file;
    // The new link object is empty until Load succeeds; a file that is not a link ends here.
    if (FAILED(link.queryInterface(file)) || FAILED(file->Load(win32::widen(linkPath).c_str(), STGM_READ)))
        return std::nullopt;

    LinkContents contents;
    // INFOTIPSIZE is larger than MAX_PATH, so the one buffer serves both limits.
    wchar_t text[INFOTIPSIZE] = {};
    // SLGP_RAWPATH gives the path as stored, with environment variables left unexpanded.
    if (FAILED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) return std::nullopt;
    contents.target = win32::narrow(text);
    if (FAILED(link->GetDescription(text, INFOTIPSIZE))) return std::nullopt;
    contents.description = win32::narrow(text);
    if (FAILED(link->GetWorkingDirectory(text, MAX_PATH))) return std::nullopt;
    contents.workingDirectory = win32::narrow(text);
    if (FAILED(link->GetArguments(text, INFOTIPSIZE))) return std::nullopt;
    contents.arguments = win32::narrow(text);
    int iconIndex = 0;
    if (FAILED(link->GetIconLocation(text, MAX_PATH, &iconIndex))) return std::nullopt;
    contents.iconLocation = win32::narrow(text);
    if (FAILED(link->GetHotkey(&contents.hotKey)) || FAILED(link->GetShowCmd(&contents.showCommand)))
        return std::nullopt;
    return contents;
}

}  // namespace velmora::testing
