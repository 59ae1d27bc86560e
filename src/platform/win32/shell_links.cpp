// Writes .lnk files through the shell's link object.
#include "platform/win32/shell_links.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/com_ptr.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

OsError osErrorOfHresult(long result) {
    if (SUCCEEDED(result)) return os_error::kSuccess;
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) return static_cast<OsError>(HRESULT_CODE(result));
    return static_cast<OsError>(result);
}

OsError ComShellLinks::save(const ShellLink& link) {
    // Each path is limited as a MAX_PATH buffer of the link object would be; checked before any
    // COM work so that an over-long path leaves no object behind.
    const std::wstring linkPath = widen(link.linkPath);
    if (linkPath.empty()) return ERROR_PATH_NOT_FOUND;
    if (const OsError error = shellPathsError(link)) return error;

    ComPtr<IShellLinkW> shellLink;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      shellLink.putVoid());
    if (FAILED(result)) return osErrorOfHresult(result);
    ComPtr<IPersistFile> file;
    if (FAILED(result = shellLink.queryInterface(file))) return osErrorOfHresult(result);

    // A value that the object refuses would leave a link pointing somewhere else than asked:
    // better no link than a wrong one.
    if (FAILED(result = shellLink->SetPath(widen(link.targetPath).c_str()))) return osErrorOfHresult(result);
    if (FAILED(result = shellLink->SetDescription(widen(link.description).c_str()))) return osErrorOfHresult(result);
    if (FAILED(result = shellLink->SetWorkingDirectory(widen(link.workingDirectory).c_str())))
        return osErrorOfHresult(result);

    // TRUE: the object remembers the file as its own. Saving replaces an existing file.
    return osErrorOfHresult(file->Save(linkPath.c_str(), TRUE));
}

std::string ComShellLinks::describeError(OsError code) const { return describeOsError(code); }

}  // namespace velmora::win32
