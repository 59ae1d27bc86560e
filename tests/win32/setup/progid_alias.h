// A ProgID registered for one test under a name of the test's choosing (a CLSID of our own, no
// server behind it), so that a host "has" a provider as far as CLSIDFromProgID can tell; removed
// again when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/com_dispatch.h"
#include "platform/win32/scoped_handle.h"

namespace velmora::testing {

class ProgIdAlias {
public:
    // Raises when the name is registered already: a host's real registration is never touched.
    explicit ProgIdAlias(std::wstring progId) : progId_(std::move(progId)) {
        if (win32::isProgIdRegistered(progId_)) throw std::runtime_error("the ProgID is registered already");
        // Windows reads per-user classes (HKCU\Software\Classes) before the machine's; Wine
        // reads only the merged root's machine part, so the alias goes there where the
        // per-user one is not seen.
        root_ = HKEY_CURRENT_USER;
        path_ = L"Software\\Classes\\" + progId_;
        write();
        if (win32::isProgIdRegistered(progId_)) return;
        remove();
        root_ = HKEY_CLASSES_ROOT;
        path_ = progId_;
        write();
        if (!win32::isProgIdRegistered(progId_)) {
            remove();
            throw std::runtime_error("the ProgID alias is not seen by CLSIDFromProgID");
        }
    }
    ~ProgIdAlias() { remove(); }
    ProgIdAlias(const ProgIdAlias&) = delete;
    ProgIdAlias& operator=(const ProgIdAlias&) = delete;

private:
    void write() {
        win32::ScopedRegistryKey key;
        DWORD disposition = 0;
        LSTATUS status = RegCreateKeyExW(root_, (path_ + L"\\CLSID").c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_SET_VALUE, nullptr, key.receive(), &disposition);
        if (status != ERROR_SUCCESS)
            throw std::runtime_error("cannot create the ProgID key: " + std::to_string(status));
        // {5E6B2C51-8F0D-4A7B-B1C3-7D2E9A40F615}: this test's own class id.
        const wchar_t clsid[] = L"{5E6B2C51-8F0D-4A7B-B1C3-7D2E9A40F615}";
        status = RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), sizeof clsid);
        key.reset();
        if (status != ERROR_SUCCESS) {
            remove();
            throw std::runtime_error("cannot write the ProgID's CLSID: " + std::to_string(status));
        }
    }
    void remove() {
        const LSTATUS status = RegDeleteTreeW(root_, path_.c_str());
        // Gone already is fine; anything else would leave the alias for later tests.
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            ADD_FAILURE() << "the ProgID alias could not be removed: " << status;
    }

    std::wstring progId_;
    HKEY root_ = HKEY_CURRENT_USER;
    std::wstring path_;
};

}  // namespace velmora::testing
