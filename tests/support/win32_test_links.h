// Links for the Windows tests: under Wine a Unix symbolic link, which Wine follows as Windows
// follows a junction or a symbolic link (its CreateSymbolicLinkW only pretends to make one), and
// on Windows a symbolic link.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/text.h"

namespace velmora::testing {

// Only Wine's ntdll exports wine_get_version.
inline bool runsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

namespace test_links {

// Wine's own exports: a Windows path's Unix name (allocated on the process heap), and a Unix
// program run to its end.
using UnixName = char*(CDECL*)(const WCHAR*);
using UnixSpawn = LONG(WINAPI*)(char* const*, int);

// Runs /bin/<program> with `options`, then the Unix names of `paths`; false when it could not.
inline bool runOnUnixNames(const char* program, std::vector<std::string> options,
                           const std::vector<std::string>& paths) {
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const auto spawn = reinterpret_cast<UnixSpawn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    if (!unixName || !spawn) return false;
    std::vector<std::string> words{std::string("/bin/") + program};
    words.insert(words.end(), options.begin(), options.end());
    words.emplace_back("--");
    for (const std::string& path : paths) {
        char* const name = unixName(win32::widen(path).c_str());
        if (!name) return false;
        words.emplace_back(name);
        HeapFree(GetProcessHeap(), 0, name);
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), TRUE) == 0;
}

}  // namespace test_links

// The links a test makes, each removed as itself (never what it leads to) when this goes: under
// Wine the system's own deletion would follow them. Declared after the folder that holds them,
// so that they go first.
class TestLinks {
public:
    TestLinks() = default;
    TestLinks(const TestLinks&) = delete;
    TestLinks& operator=(const TestLinks&) = delete;
    ~TestLinks() {
        for (const Made& link : made_) {
            if (runsUnderWine()) test_links::runOnUnixNames("rm", {"-f"}, {link.path});
            else if (link.folder) RemoveDirectoryW(win32::widen(link.path).c_str());
            else DeleteFileW(win32::widen(link.path).c_str());
        }
    }

    // A link at `path` to `target` (a folder when `folder`); false when none could be made.
    bool make(const std::string& path, const std::string& target, bool folder) {
        bool made = false;
        if (runsUnderWine()) {
            made = test_links::runOnUnixNames("ln", {"-s"}, {target, path});
        } else {
            const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // ..._ALLOW_UNPRIVILEGED_CREATE
            made = CreateSymbolicLinkW(win32::widen(path).c_str(), win32::widen(target).c_str(), flags) != FALSE;
        }
        if (made) made_.push_back({path, folder});
        return made;
    }

private:
    struct Made {
        std::string path;
        bool folder;
    };
    std::vector<Made> made_;
};

}  // namespace velmora::testing
