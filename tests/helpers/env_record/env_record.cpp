// A program that records the environment it was started with: the whole block, one variable a
// line (UTF-8), into "<its own file>.environment" beside itself. It stands in for the product the
// setup starts at Finish, so that a test can see what a started program inherits.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text, std::size_t length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return 100;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return 101;
    std::string lines;
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) lines += utf8(entry, wcslen(entry)) + "\n";
    FreeEnvironmentStringsW(block);
    // Written under another name and renamed, so that a reader never sees half of it.
    const std::wstring record = std::wstring(self) + L".environment";
    const std::wstring partial = record + L".partial";
    const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return 102;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    if (!CloseHandle(file) || !ok || written != lines.size()) return 103;
    return MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 104;
}
