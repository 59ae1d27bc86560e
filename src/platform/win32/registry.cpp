// The registry port over the Win32 registry.
#include "platform/win32/registry.h"

#include <windows.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/os_error_text.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// A string value's text: UTF-16 code units up to the first terminating zero, if the data has one
// (a value written without its terminator is taken as it is).
std::string textOf(const std::vector<BYTE>& data) {
    // Whole code units only: 7 bytes of data give 3 units, and the odd last byte is dropped.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    const auto end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return narrow(text);
}

class Win32Key : public RegistryKey {
public:
    explicit Win32Key(ScopedRegistryKey key) : key_(std::move(key)) {}

    OsResult<RegistryValue> read(const std::string& name) override {
        const std::wstring wideName = widen(name);
        std::vector<BYTE> data;
        DWORD type = 0;
        // Starting at ERROR_MORE_DATA lets the loop run its first pass.
        LSTATUS status = ERROR_MORE_DATA;
        // The size can change between the two calls (another writer): ask again while it grows.
        for (int attempt = 0; attempt < 4 && status == ERROR_MORE_DATA; ++attempt) {
            DWORD size = 0;
            // With no data buffer the call only reports the size in bytes. A missing value fails
            // here and ends the loop at once.
            status = RegQueryValueExW(key_.get(), wideName.c_str(), nullptr, &type, nullptr, &size);
            if (status != ERROR_SUCCESS) break;
            data.resize(size);
            status = RegQueryValueExW(key_.get(), wideName.c_str(), nullptr, &type, data.data(), &size);
            // The second call sets size to the bytes it really stored; a value that shrank in
            // between would otherwise keep stale bytes at its end.
            if (status == ERROR_SUCCESS) data.resize(size);
        }
        // A value that outgrew the buffer in all four attempts is reported as ERROR_MORE_DATA.
        if (status != ERROR_SUCCESS) return osFailure(static_cast<OsError>(status));
        RegistryValue value;
        value.type = type;
        // REG_EXPAND_SZ text is returned with its %VARIABLE% references unexpanded. For types
        // other than these and REG_DWORD, only the type is filled in.
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            value.text = textOf(data);
        } else if (type == REG_DWORD) {
            // A REG_DWORD of another size holds no number: a failed read, not a zero.
            if (data.size() != sizeof(DWORD)) return osFailure(ERROR_INVALID_DATA);
            std::memcpy(&value.number, data.data(), sizeof(DWORD));
        }
        return value;
    }

    OsError writeString(const std::string& name, const std::string& text) override {
        const std::wstring wide = widen(text);
        // The size is in bytes, not characters: "abc" takes (3 + 1) * 2 = 8, and an empty text
        // still takes 2.
        const auto bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));  // with its zero
        return static_cast<OsError>(RegSetValueExW(key_.get(), widen(name).c_str(), 0, REG_SZ,
                                                   reinterpret_cast<const BYTE*>(wide.c_str()), bytes));
    }

    OsError writeDword(const std::string& name, std::uint32_t number) override {
        const DWORD data = number;
        return static_cast<OsError>(RegSetValueExW(key_.get(), widen(name).c_str(), 0, REG_DWORD,
                                                   reinterpret_cast<const BYTE*>(&data), sizeof data));
    }

    OsError deleteValue(const std::string& name) override {
        return static_cast<OsError>(RegDeleteValueW(key_.get(), widen(name).c_str()));
    }

private:
    ScopedRegistryKey key_;
};

}  // namespace

OsResult<std::unique_ptr<RegistryKey>> Win32Registry::openLocalMachine(const std::string& path) {
    ScopedRegistryKey key;
    // Opening does not create a missing key. Full access is asked for even if the caller only
    // reads, so an account without write rights to the key is refused here.
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, widen(path).c_str(), 0, KEY_ALL_ACCESS, key.receive());
    if (status != ERROR_SUCCESS) return osFailure(static_cast<OsError>(status));
    return std::make_unique<Win32Key>(std::move(key));
}

OsResult<std::unique_ptr<RegistryKey>> Win32Registry::createLocalMachine(const std::string& path) {
    ScopedRegistryKey key;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, key.receive(), nullptr);
    if (status != ERROR_SUCCESS) return osFailure(static_cast<OsError>(status));
    return std::make_unique<Win32Key>(std::move(key));
}

std::string Win32Registry::describeError(OsError code) const { return describeOsError(code); }

}  // namespace velmora::win32
