// Starts a program and prints the whole exit code it ended with, which a shell under Wine cannot
// see: Wine hands a Linux shell only its low 8 bits (1618 arrives as 82).
//
//   exit_code.exe PROGRAM [ARGUMENTS...]
//
// The rest of its own command line is the program's, as given. Prints "exit code N" and ends
// with 0; 100 without a program, 101 when it cannot be started, 102 when its end cannot be read.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// The command line after this program's own name (quoted or not) and the blanks after it.
const wchar_t* afterOwnName(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

}  // namespace

int wmain() {
    const wchar_t* rest = afterOwnName(GetCommandLineW());
    if (!*rest) return 100;
    // CreateProcessW may write into the command line it is given.
    wchar_t* commandLine = _wcsdup(rest);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                        &process);
    free(commandLine);
    if (!started) return 101;
    CloseHandle(process.hThread);
    DWORD exitCode = 0;
    const bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    if (!ended) return 102;
    std::printf("exit code %lu\n", static_cast<unsigned long>(exitCode));
    return 0;
}
