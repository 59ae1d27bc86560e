// Asking the programs that hold files open to close, through Windows' Restart Manager.
#include "platform/win32/restart_manager.h"

#include <windows.h>
#include <restartmanager.h>

#include "platform/win32/last_error.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// rstrtmgr.dll in the System folder, and the functions used, looked up in it.
class RestartManagerLibrary {
public:
    RestartManagerLibrary() {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            error_ = lastError();
            return;
        }
        const std::wstring path = std::wstring(folder, length) + L"\\rstrtmgr.dll";
        // By its full path; its own imports are looked for in its folder first.
        module_.reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        if (!module_.valid()) {
            error_ = lastError();
            return;
        }
        if (!find(startSession, "RmStartSession") || !find(endSession, "RmEndSession") ||
            !find(registerResources, "RmRegisterResources") || !find(getList, "RmGetList") ||
            !find(shutdown, "RmShutdown"))
            error_ = lastError();
    }

    OsError error() const { return error_; }

    decltype(&RmStartSession) startSession = nullptr;
    decltype(&RmEndSession) endSession = nullptr;
    decltype(&RmRegisterResources) registerResources = nullptr;
    decltype(&RmGetList) getList = nullptr;
    decltype(&RmShutdown) shutdown = nullptr;

private:
    template <typename Function>
    bool find(Function& function, const char* name) {
        const FARPROC found = GetProcAddress(module_.get(), name);
        // Through void(*)() to say that the type is known to differ from FARPROC's.
        function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
        return found != nullptr;
    }

    ScopedModule module_;
    OsError error_ = os_error::kSuccess;
};

// The programs the session's files are registered against, as "Name (process N)".
OsResult<std::vector<std::string>> listHolders(const RestartManagerLibrary& rm, DWORD session) {
    std::vector<RM_PROCESS_INFO> processes;
    DWORD status = ERROR_MORE_DATA;
    UINT count = 0;
    // The list can grow between the two calls: ask again while it does.
    for (int attempt = 0; attempt < 4 && status == ERROR_MORE_DATA; ++attempt) {
        UINT needed = 0;
        count = static_cast<UINT>(processes.size());
        DWORD rebootReasons = 0;
        status = rm.getList(session, &needed, &count, processes.empty() ? nullptr : processes.data(), &rebootReasons);
        if (status == ERROR_MORE_DATA) processes.resize(needed);
    }
    if (status != ERROR_SUCCESS) return osFailure(status);
    std::vector<std::string> programs;
    for (UINT i = 0; i < count && i < processes.size(); ++i)
        programs.push_back(narrow(processes[i].strAppName) + " (process " +
                           std::to_string(processes[i].Process.dwProcessId) + ")");
    return programs;
}

}  // namespace

CloseRequest askHoldersToCloseThroughRestartManager(const std::vector<std::string>& paths) {
    CloseRequest request;
    const RestartManagerLibrary rm;
    if (rm.error()) {
        request.error = rm.error();
        return request;
    }
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    DWORD status = rm.startSession(&session, 0, key);
    if (status != ERROR_SUCCESS) {
        request.error = status;
        return request;
    }
    std::vector<std::wstring> widePaths;
    for (const std::string& path : paths) widePaths.push_back(widen(path));
    std::vector<LPCWSTR> files;
    for (const std::wstring& path : widePaths) files.push_back(path.c_str());
    status = rm.registerResources(session, static_cast<UINT>(files.size()), files.data(), 0, nullptr, 0, nullptr);
    if (status == ERROR_SUCCESS) {
        auto listed = listHolders(rm, session);
        if (listed) request.programs = std::move(listed).value();
        else status = listed.error().code();
    }
    if (status == ERROR_SUCCESS) status = rm.shutdown(session, 0, nullptr);
    // The session ends whatever came before; its own failure is reported only when nothing else
    // failed first.
    const DWORD ended = rm.endSession(session);
    request.error = status != ERROR_SUCCESS ? status : ended;
    return request;
}

}  // namespace velmora::win32
