// Writes .lnk files through the shell's link object.
#include "platform/win32/shell_links.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/com_ptr.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

bool ComShellLinks::save(const ShellLink& link) {
    // The link path is limited as a MAX_PATH buffer of the link object would be; checked before
    // any COM work so that an over-long path leaves no object behind.
    const std::wstring linkPath = widen(link.linkPath);
    if (linkPath.empty() || linkPath.size() > kMaxLinkPath) return false;

    ComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shellLink.putVoid())))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(shellLink.queryInterface(file))) return false;

    // A value that the object refuses would leave a link pointing somewhere else than asked:
    // better no link than a wrong one.
    if (FAILED(shellLink->SetPath(widen(link.targetPath).c_str()))) return false;
    if (FAILED(shellLink->SetDescription(widen(link.description).c_str()))) return false;
    if (FAILED(shellLink->SetWorkingDirectory(widen(link.workingDirectory).c_str()))) return false;

    // TRUE: the object remembers the file as its own. Saving replaces an existing file.
    return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

}  // namespace velmora::win32
