// A tiny COM library for the registration tests. Built twice (crystl32.ocx, esendexsdk2.dll).
//
// DllRegisterServer records, under HKEY_CURRENT_USER\<the environment variable VELMORA_TEST_KEY>
// (default Software\VelmoraTest; regsvr32 inherits the test's environment, so each test can have
// its own key), a shared counter "Sequence" and for its own file name N the values "N.start" and "N.end" (the counter's value
// when it began and when it ended, with a short sleep between) and "N.cwd" (the current
// directory). Two registrations that ran one after the other leave start/end pairs that do not
// interleave.
#include <windows.h>

#include <string>

namespace {

std::wstring keyName() {
    wchar_t name[512] = {};
    const DWORD length = GetEnvironmentVariableW(L"VELMORA_TEST_KEY", name, 512);
    return length == 0 || length >= 512 ? std::wstring(L"Software\\VelmoraTest") : std::wstring(name, length);
}

class Key {
public:
    Key() {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyName().c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    explicit operator bool() const { return key_ != nullptr; }

    DWORD readNumber(const wchar_t* name) const {
        DWORD value = 0, type = 0, size = sizeof value;
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return 0;
        return value;
    }
    bool writeNumber(const std::wstring& name, DWORD value) const {
        return RegSetValueExW(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
    }
    bool writeText(const std::wstring& name, const std::wstring& value) const {
        return RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    // The next value of the shared counter, also stored as `name`.
    bool mark(const std::wstring& name) const {
        const DWORD next = readNumber(L"Sequence") + 1;
        return writeNumber(L"Sequence", next) && writeNumber(name, next);
    }

private:
    HKEY key_ = nullptr;
};

std::wstring ownFileName() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownFileName), &self))
        return {};
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    const std::wstring full(path, length);
    return full.substr(full.find_last_of(L"\\/") + 1);
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    const std::wstring name = ownFileName();
    const Key key;
    if (name.empty() || !key) return E_FAIL;
    wchar_t directory[MAX_PATH + 1] = {};
    if (GetCurrentDirectoryW(MAX_PATH + 1, directory) == 0) return E_FAIL;
    if (!key.mark(name + L".start") || !key.writeText(name + L".cwd", directory)) return E_FAIL;
    Sleep(300);  // long enough that an overlapping second registration would interleave
    return key.mark(name + L".end") ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() { return S_OK; }
