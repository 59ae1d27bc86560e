// Port: the machine-wide part of the registry, opened with full access.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os_result.h"
#include "platform/windows_error_text.h"

namespace velmora {

namespace reg_type {
inline constexpr std::uint32_t kString = 1;        // REG_SZ
inline constexpr std::uint32_t kExpandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kDword = 4;         // REG_DWORD
}  // namespace reg_type

// A value as stored: its registry type with the text (string types) or the number (REG_DWORD).
// Other types keep their raw bytes out of sight; only their type is reported.
struct RegistryValue {
    std::uint32_t type = 0;
    std::string text;
    std::uint32_t number = 0;
};

// An open key. Closing happens on destruction.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The value, or the error (2 when it does not exist).
    virtual OsResult<RegistryValue> read(const std::string& name) = 0;
    virtual OsError writeString(const std::string& name, const std::string& value) = 0;  // REG_SZ
    virtual OsError writeDword(const std::string& name, std::uint32_t value) = 0;        // REG_DWORD
    // Removes the value: 0, or the error (2 when it does not exist).
    virtual OsError deleteValue(const std::string& name) = 0;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Opens HKEY_LOCAL_MACHINE\<path> with KEY_ALL_ACCESS. `path` has no leading backslash.
    virtual OsResult<std::unique_ptr<RegistryKey>> openLocalMachine(const std::string& path) = 0;
    // Opens the key with KEY_ALL_ACCESS, creating it (and missing parents) when it is missing.
    virtual OsResult<std::unique_ptr<RegistryKey>> createLocalMachine(const std::string& path) = 0;
    // The system's words for an error the registry or one of its keys reported (Windows' English
    // texts unless overridden).
    virtual std::string describeError(OsError code) const { return windowsErrorText(code); }
};

}  // namespace velmora
