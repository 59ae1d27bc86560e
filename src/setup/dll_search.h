// Where the process looks for DLLs: the System folder only, set by the program's first statement.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/scoped_handle.h"

namespace velmora {

enum class DllSearch {
    SystemFolderOnly,            // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)
    ProgramFolderStillSearched,  // that call is missing: only the current folder left the search
    Unrestricted,                // neither call succeeded
};

struct DllSearchOutcome {
    DllSearch search = DllSearch::Unrestricted;
    DWORD error = 0;  // the failing call's error code when Unrestricted
    // A DLL that could not be loaded ahead from the System folder (see dll_search.cpp), and why.
    const char* notLoadedAhead = nullptr;
    DWORD loadAheadError = 0;
    // The DLLs loaded ahead: held by the program until its end, so that they stay loaded while
    // any window can draw.
    std::vector<win32::ScopedModule> loadedAhead;
};

// Limits where every later load by bare name looks, in this process, to the System folder:
// never the folder Setup.exe was started from (a download folder anyone can write into) or the
// current folder. Must run before anything loads a DLL that the program does not import at load
// time; the outcome is reported once the log is open.
DllSearchOutcome restrictDllSearchToSystemFolder();

}  // namespace velmora
