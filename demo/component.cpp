// The sample product's COM components (crystl32.ocx, esendexsdk2.dll): their DllRegisterServer
// records the registration under HKEY_LOCAL_MACHINE\Software\Velmora Sample\Components, so that
// an installation can be checked from outside. VELMORA_COMPONENT_NAME is set by the build.
#include <windows.h>

#ifndef VELMORA_COMPONENT_NAME
#error "VELMORA_COMPONENT_NAME must name the component"
#endif

namespace {

constexpr const wchar_t* kKey = L"Software\\Velmora Sample\\Components";

HRESULT record(const wchar_t* state) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    // A sequence number shows the order in which the components were registered.
    DWORD sequence = 0;
    DWORD size = sizeof sequence;
    DWORD type = 0;
    if (RegQueryValueExW(key, L"Sequence", nullptr, &type, reinterpret_cast<BYTE*>(&sequence), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        sequence = 0;
    ++sequence;
    status = RegSetValueExW(key, L"Sequence", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&sequence), sizeof sequence);
    wchar_t text[64];
    wsprintfW(text, L"%s %lu", state, sequence);
    if (status == ERROR_SUCCESS)
        status = RegSetValueExW(key, VELMORA_COMPONENT_NAME, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return HRESULT_FROM_WIN32(status);
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() { return record(L"registered"); }
extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() { return record(L"unregistered"); }
