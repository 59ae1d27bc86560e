// A tiny program the launcher tests start: records how it was started, waits, records its end.
//
//   waiter.exe RECORD-FILE MILLISECONDS EXIT-CODE [RELEASE-FILE]
//
// Appends to RECORD-FILE (UTF-8) one line "start", then "cwd=<current directory>",
// "show=<wShowWindow, or -1 when the starter gave none>", one "arg=<argument>" per argument;
// then sleeps MILLISECONDS, or, with RELEASE-FILE, waits until that file exists (at most a
// minute); then appends "end" and exits with EXIT-CODE.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                           nullptr);
    std::string result(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

bool append(const wchar_t* path, const std::string& line) {
    FILE* file = _wfopen(path, L"ab");
    if (!file) return false;
    const std::string text = line + "\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 100;
    const wchar_t* record = argv[1];

    wchar_t directory[MAX_PATH + 1] = {};
    if (GetCurrentDirectoryW(MAX_PATH + 1, directory) == 0) return 101;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

    std::string lines = "start\ncwd=" + utf8(directory) + "\nshow=" + std::to_string(show);
    for (int i = 1; i < argc; ++i) lines += "\narg=" + utf8(argv[i]);
    if (!append(record, lines)) return 102;

    if (argc >= 5) {
        for (int waited = 0; GetFileAttributesW(argv[4]) == INVALID_FILE_ATTRIBUTES; waited += 20) {
            if (waited > 60000) return 103;
            Sleep(20);
        }
    } else {
        Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    }
    if (!append(record, "end")) return 104;
    return static_cast<int>(std::wcstoul(argv[3], nullptr, 10));
}
