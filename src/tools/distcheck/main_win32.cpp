// distcheck's entry point on Windows: UTF-16 arguments and environment, the Win32 file system
// adapter, the system's ANSI code page, WinVerifyTrust for the signature, BCrypt for the archive's
// digest.
#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "common/os_error.h"
#include "platform/win32/bcrypt_sha256.h"
#include "platform/win32/code_page.h"
#include "platform/win32/file_system.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"
#include "tools/distcheck/distcheck.h"
#include "tools/distcheck/signature.h"

namespace {

// A new folder under the user's temp folder, named by the process and a counter.
velmora::TextResult<std::string> makeScratchFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return velmora::textFailure(velmora::win32::describeOsError(GetLastError()));
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring folder = std::wstring(temp) + L"distcheck." + std::to_wstring(GetCurrentProcessId()) + L"." +
                                    std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return velmora::win32::narrow(folder);
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) return velmora::textFailure(velmora::win32::describeOsError(error));
    }
    return velmora::textFailure("every name tried is taken");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(velmora::win32::narrow(argv[i]));
    velmora::win32::Win32FileSystem fileSystem;
    velmora::win32::Win32AnsiCodePage codePage;
    velmora::distcheck::Host host{
        fileSystem,
        '\\',
        [](const std::string& name) -> std::optional<std::string> {
            const wchar_t* value = _wgetenv(velmora::win32::widen(name).c_str());
            return value ? std::optional<std::string>(velmora::win32::narrow(value)) : std::nullopt;
        },
        codePage,
        makeScratchFolder,
        [&fileSystem](const std::string& path) { return velmora::distcheck::verifyAuthenticode(fileSystem, path); },
        [] { return std::make_unique<velmora::win32::BcryptSha256>(); },
    };
    return velmora::distcheck::runDistCheck(arguments, host, std::cout, std::cerr);
}
