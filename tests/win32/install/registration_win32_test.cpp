// The registration step with the real regsvr32 and two COM libraries of our own that record, in
// HKEY_CURRENT_USER\Software\VelmoraTest, when each registration began and ended.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "install/component_registration.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"
#include "win32/install/real_machine.h"

namespace velmora {
namespace {

// The key the helper libraries record under: one per test process, handed to them through the
// environment that regsvr32 inherits, so that tests running side by side do not mix their marks.
const std::wstring& recordKey() {
    static const std::wstring key = L"Software\\VelmoraTest\\" + std::to_wstring(GetCurrentProcessId());
    return key;
}

// The folder of this test program: the helper libraries are built beside it.
std::string programFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    const std::wstring full(path, length);
    return win32::narrow(full.substr(0, full.find_last_of(L"\\/")));
}

std::string systemFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH + 1);
    return length == 0 || length > MAX_PATH ? std::string() : win32::narrow(path);
}

std::optional<DWORD> recordedNumber(const std::wstring& name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, recordKey().c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::string recordedText(const std::wstring& name) {
    wchar_t value[MAX_PATH + 1] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, recordKey().c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return {};
    return win32::narrow(value);
}

class RegistrationOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetEnvironmentVariableW(L"VELMORA_TEST_KEY", recordKey().c_str()));
        const LSTATUS cleared = RegDeleteTreeW(HKEY_CURRENT_USER, recordKey().c_str());
        ASSERT_TRUE(cleared == ERROR_SUCCESS || cleared == ERROR_FILE_NOT_FOUND) << cleared;
        // A space in the install directory: the quotes must keep the path one argument.
        ASSERT_TRUE(testing::makeFolder(root.path() + "\\Program Files"));
        ASSERT_TRUE(testing::makeFolder(installDir()));
        machine.plan.installDir = installDir();
        machine.plan.folders.system = systemFolder();
        ASSERT_FALSE(machine.plan.folders.system.empty());
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, recordKey().c_str()); }

    std::string installDir() const { return root.path() + "\\Program Files\\Velmora"; }

    void installComponent(const char* name) {
        const std::string from = programFolder() + "\\" + name;
        ASSERT_TRUE(CopyFileW(win32::widen(from).c_str(), win32::widen(installDir() + "\\" + name).c_str(), FALSE))
            << from << " (built by tests/helpers/comlib)";
    }

    void runRegistration() { machine.runRegistration(); }

    testing::TempFolder root{"registration"};
    testing::RealMachine machine;
};

TEST_F(RegistrationOnWindows, BothComponentsAreRegisteredInOrderEachFinishingBeforeTheNextBegins) {
    installComponent("crystl32.ocx");
    installComponent("esendexsdk2.dll");
    runRegistration();

    EXPECT_TRUE(machine.driver.dialogs().empty());
    // The marks come from one counter: 1-2 for the first, 3-4 for the second means the second
    // began only after the first had ended, and the step returned only after both.
    EXPECT_EQ(recordedNumber(L"crystl32.ocx.start"), 1u);
    EXPECT_EQ(recordedNumber(L"crystl32.ocx.end"), 2u);
    EXPECT_EQ(recordedNumber(L"esendexsdk2.dll.start"), 3u);
    EXPECT_EQ(recordedNumber(L"esendexsdk2.dll.end"), 4u);
    // regsvr32 works in the System folder, as the start asks.
    EXPECT_EQ(_stricmp(recordedText(L"crystl32.ocx.cwd").c_str(), machine.plan.folders.system.c_str()), 0)
        << recordedText(L"crystl32.ocx.cwd");
    EXPECT_EQ(machine.fileSystem.currentDirectory(), installDir());
}

TEST_F(RegistrationOnWindows, AMissingFirstComponentDoesNotStopTheSecond) {
    installComponent("esendexsdk2.dll");
    runRegistration();

    EXPECT_TRUE(machine.driver.dialogs().empty());
    EXPECT_FALSE(recordedNumber(L"crystl32.ocx.start"));
    EXPECT_EQ(recordedNumber(L"esendexsdk2.dll.start"), 1u);
    EXPECT_EQ(recordedNumber(L"esendexsdk2.dll.end"), 2u);
}

}  // namespace
}  // namespace velmora
