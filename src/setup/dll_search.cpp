// Limits the process's DLL search to the System folder before anything else runs.
#include "setup/dll_search.h"

#include <utility>

namespace velmora {

namespace {

// DLLs that system DLLs load for themselves by a path that may ignore the default directories:
// Wine's uxtheme resolves its delayed import of msimg32 (when it first draws a themed control)
// through the process's plain search path, which starts at the program's folder. Loaded here from
// the System folder, kept while the program runs, so that such a request finds it loaded. On
// Windows the load is merely early.
constexpr struct {
    const wchar_t* wide;
    const char* name;
} kLoadedAhead[] = {{L"msimg32.dll", "msimg32.dll"}};

void loadAhead(DllSearchOutcome& outcome) {
    for (const auto& dll : kLoadedAhead) {
        win32::ScopedModule module(LoadLibraryExW(dll.wide, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        if (module.valid()) {
            outcome.loadedAhead.push_back(std::move(module));
        } else if (!outcome.notLoadedAhead) {
            outcome.notLoadedAhead = dll.name;
            outcome.loadAheadError = GetLastError();
        }
    }
}

}  // namespace

DllSearchOutcome restrictDllSearchToSystemFolder() {
    DllSearchOutcome outcome;
    // Looked up rather than imported: Windows 7 has the call only with its 2011 loader update
    // (KB2533623), and a missing import would stop the program before it could say anything.
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const FARPROC found = kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    if (found) {
        // Through void(*)() to say that the type is known to differ from FARPROC's.
        const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesCall>(
            reinterpret_cast<void (*)()>(found));
        if (!setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            // The call exists and refused: the weaker form below would hide a fault of this system.
            outcome.error = GetLastError();
            return outcome;
        }
        outcome.search = DllSearch::SystemFolderOnly;
        loadAhead(outcome);
        return outcome;
    }
    // The most an unpatched system offers: the current folder leaves the search. (Its loader
    // does not know LOAD_LIBRARY_SEARCH_SYSTEM32 either, so nothing is loaded ahead.)
    if (SetDllDirectoryW(L"")) {
        outcome.search = DllSearch::ProgramFolderStillSearched;
    } else {
        outcome.error = GetLastError();
    }
    return outcome;
}

}  // namespace velmora
