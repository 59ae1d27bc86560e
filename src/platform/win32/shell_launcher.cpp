// Starts programs through the shell with the launcher's flags, and waits for them when asked.
#include "platform/win32/shell_launcher.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/win32/os_error_text.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

int showCommandOf(ShowMode mode) {
    switch (mode) {
        case ShowMode::Maximized: return SW_SHOWMAXIMIZED;
        case ShowMode::Minimized: return SW_SHOWMINIMIZED;
        case ShowMode::Hide: return SW_HIDE;
        case ShowMode::Normal: break;
    }
    return SW_SHOWNORMAL;
}

// An empty text is passed as no value at all, as the shell expects for "none".
const wchar_t* orNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

OsResult<std::uint32_t> ShellLauncher::start(const LaunchRequest& request) {
    if (request.fileName.empty()) return osFailure(ERROR_FILE_NOT_FOUND);
    const std::wstring verb = widen(request.action);
    const std::wstring file = widen(request.fileName);
    const std::wstring parameters = widen(request.parameters);
    const std::wstring directory = widen(request.startDir);

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = orNull(verb);
    info.lpFile = file.c_str();
    info.lpParameters = orNull(parameters);
    info.lpDirectory = orNull(directory);
    info.nShow = showCommandOf(request.showMode);

    if (!ShellExecuteExW(&info)) {
        const DWORD error = GetLastError();
        // Some shells report only the old SE_ERR_ value in hInstApp.
        if (error != 0) return osFailure(error);
        const auto instance = reinterpret_cast<INT_PTR>(info.hInstApp);
        return osFailure(instance > 0 && instance <= 32 ? static_cast<OsError>(instance) : ERROR_GEN_FAILURE);
    }

    // The shell gives no handle when the file was handed to a program that was already running
    // (DDE and the like): there is then nothing to wait for.
    const ScopedKernelHandle process(info.hProcess);
    if (request.waitUntilFinished && process.valid()) {
        // A full stop: no message handling, no time limit, as the registration step relies on.
        if (WaitForSingleObject(process.get(), INFINITE) == WAIT_FAILED) return osFailure(GetLastError());
        DWORD exitCode = 0;
        if (!GetExitCodeProcess(process.get(), &exitCode)) return osFailure(GetLastError());
        return static_cast<std::uint32_t>(exitCode);
    }
    return std::uint32_t{0};
}

std::string ShellLauncher::describeError(OsError code) const { return describeOsError(code); }

}  // namespace velmora::win32
