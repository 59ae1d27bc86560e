// Host facts the program entry needs before the window exists.
#include "setup/host_adapters.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "common/settings.h"
#include "platform/win32/text.h"

namespace velmora {

std::wstring ownProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

std::optional<std::string> environmentVariable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>("");
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length);
    return win32::narrow(value);
}

std::string readSmallFile(FileSystem& fileSystem, const std::string& path) {
    OsError error = 0;
    auto file = fileSystem.openForReading(path, error);
    if (!file || file->size() > 64 * 1024) return {};
    std::string text(static_cast<std::size_t>(file->size()), '\0');
    auto read = file->readAt(0, text.data(), text.size(), error);
    text.resize(read.value_or(0));
    return text;
}

}  // namespace

std::string loadArchivePassword(FileSystem& fileSystem, const std::string& sourceDir) {
    return resolveArchivePassword(environmentVariable(win32::widen(kPasswordVariable).c_str()),
                                  readSmallFile(fileSystem, sourceDir + kSettingsFile));
}

}  // namespace velmora
