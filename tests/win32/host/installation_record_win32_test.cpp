// The installation record in the real registry under Wine: written by the program, read back by
// the program, by plain Win32 calls and by reg.exe from outside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "host/installation_record.h"
#include "platform/win32/registry.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "win32/host/record_free_test.h"

namespace velmora {
namespace {

// These tests put an installation record under HKEY_LOCAL_MACHINE and compare what different
// readers see there. WriteInstallationRecord fills the key through the fixture's registry adapter,
// or storeRaw and storeText plant values the program would not write itself. The result is read by
// ReadInstallationRecord, by rawValues with plain enumeration, or by reg.exe through runReg, so an
// error shared by the program's writer and reader still shows. All tests use the same real key,
// which the base fixture removes before and after each one.
constexpr const wchar_t* kKeyPath = testing::kRecordKeyPathW;

// The helpers are static so that the lambdas in the case table can call them without capturing the
// fixture.
class RealRecord : public testing::RecordFreeTest {
protected:
    // Stores raw data, as another program (or an older setup) might have.
    static void storeRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        // An ASSERT that fails here leaves only this helper: the test is marked as failed, but the
        // caller runs on.
        win32::ScopedRegistryKey key;
        // The call opens the key if it exists and creates it otherwise, so a value can be stored
        // on an empty registry or on top of a record.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.receive(),
                                  nullptr),
                  ERROR_SUCCESS);
        // Windows stores the type and the bytes without checking that they fit together. That is
        // what lets a case plant a two-byte REG_DWORD or a REG_SZ without its zero.
        ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    static void storeText(const wchar_t* name, DWORD type, const std::wstring& text) {
        // The size is in bytes and includes the terminating zero: L"2" is stored as (1 + 1) * 2 =
        // 4 bytes.
        storeRaw(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
};

// Only the member that matches the type is filled. The other keeps its default, so a test can
// compare both for either type.
struct RawValue {
    DWORD type = 0;
    std::wstring text;
    DWORD number = 0;
};

// Reads back with plain Win32 calls, not through the adapter.
std::map<std::wstring, RawValue> rawValues() {
    std::map<std::wstring, RawValue> values;
    win32::ScopedRegistryKey key;
    // Without the key the map stays empty, which the caller's count check then reports.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_READ, key.receive()) != ERROR_SUCCESS) return values;
    // Values are numbered from 0 without gaps, and the first index past the last one makes the
    // call fail and ends the loop.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Both lengths go in as buffer sizes and come out as actual lengths, so they must be set
        // afresh in each round.
        DWORD nameLength = 256;
        BYTE data[1024];
        DWORD size = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        RawValue value;
        value.type = type;
        if (type == REG_SZ) value.text.assign(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t) - 1);
        if (type == REG_DWORD) value.number = *reinterpret_cast<const DWORD*>(data);
        values[std::wstring(name, nameLength)] = value;
    }
    return values;
}

// Runs reg.exe in this prefix and returns what it printed.
std::string runReg(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    win32::ScopedKernelHandle readEnd;
    win32::ScopedKernelHandle writeEnd;
    if (!CreatePipe(readEnd.receive(), writeEnd.receive(), &inherit, 0)) return "<no pipe>";
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"reg.exe " + arguments;
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
    if (!started) return "<reg.exe did not start: " + std::to_string(GetLastError()) + ">";
    const win32::ScopedKernelHandle processHandle(process.hProcess);
    const win32::ScopedKernelHandle threadHandle(process.hThread);
    writeEnd.reset();  // ours: reading ends when reg.exe closes its copy
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
    WaitForSingleObject(process.hProcess, 30000);
    return output;
}

TEST_F(RealRecord, WrittenValuesReadBackWithTheirTypes) {
    const std::string installDir = "C:\\Program Files\\Velmora Ünïcödé";
    EXPECT_FALSE(InstallationRecordExists(registry));
    WriteInstallationRecord(installDir, registry);
    EXPECT_TRUE(InstallationRecordExists(registry));

    const std::map<std::wstring, RawValue> values = rawValues();
    ASSERT_EQ(values.size(), 8u);
    struct Expected {
        const wchar_t* name;
        DWORD type;
        std::wstring text;
        DWORD number;
    };
    for (const Expected& e :
         {Expected{L"InstallDir", REG_SZ, win32::widen(installDir), 0},
          Expected{L"CurrentVersion", REG_SZ, L"2.0.1.023", 0}, Expected{L"MajorVersion", REG_DWORD, L"", 2},
          Expected{L"MinorVersion", REG_DWORD, L"", 0}, Expected{L"ReleaseNumber", REG_DWORD, L"", 1},
          Expected{L"BuildNumber", REG_DWORD, L"", 23}, Expected{L"NTVCurrentVersion", REG_SZ, L"1.0.0.001", 0},
          Expected{L"UPDCurrentVersion", REG_SZ, L"1.0.0.002", 0}}) {
        const std::string name = win32::narrow(e.name);
        ASSERT_TRUE(values.count(e.name)) << name;
        EXPECT_EQ(values.at(e.name).type, e.type) << name;
        EXPECT_EQ(win32::narrow(values.at(e.name).text), win32::narrow(e.text)) << name;
        EXPECT_EQ(values.at(e.name).number, e.number) << name;
    }

    const auto key = registry.openLocalMachine(kRecordKeyPath);
    ASSERT_TRUE(key) << registry.describeError(key.error());
    const InstalledRecord record = readInstallationRecord(**key);
    EXPECT_EQ(record.installDir, installDir);
    EXPECT_EQ(record.currentVersion, "2.0.1.023");
    ASSERT_TRUE(record.version);
    EXPECT_EQ(*record.version, (VersionParts{2, 0, 1, 23}));
}

// reg.exe sees the record as another program would.
TEST_F(RealRecord, RegQuerySeesTheRecordFromOutside) {
    const std::string installDir = "C:\\Program Files\\Velmora";
    WriteInstallationRecord(installDir, registry);
    const std::string output = runReg(L"query \"HKLM\\Software\\Velmora\"");
    std::map<std::string, std::pair<std::string, std::string>> shown;  // name -> type, data
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, type, data;
        // Blank lines and the line naming the key have no second word and are passed over.
        if (!(words >> name >> type)) continue;
        if (type.rfind("REG_", 0) != 0) continue;
        // The rest of the line is taken whole, because a path such as "C:\Program Files\Velmora"
        // contains spaces.
        std::getline(words >> std::ws, data);
        while (!data.empty() && (data.back() == '\r' || data.back() == ' ')) data.pop_back();
        shown[name] = {type, data};
    }
    using Shown = std::pair<std::string, std::string>;
    // Looking up a missing name inserts an empty pair, so a missing value fails its own comparison
    // here, and the final count of 8 catches extra ones.
    EXPECT_EQ(shown["InstallDir"], Shown("REG_SZ", "C:\\Program Files\\Velmora")) << output;
    EXPECT_EQ(shown["CurrentVersion"], Shown("REG_SZ", "2.0.1.023")) << output;
    EXPECT_EQ(shown["MajorVersion"], Shown("REG_DWORD", "0x2")) << output;
    EXPECT_EQ(shown["MinorVersion"], Shown("REG_DWORD", "0x0")) << output;
    EXPECT_EQ(shown["ReleaseNumber"], Shown("REG_DWORD", "0x1")) << output;
    // reg.exe prints numbers in hexadecimal: build 23 is 1 * 16 + 7, hence 0x17.
    EXPECT_EQ(shown["BuildNumber"], Shown("REG_DWORD", "0x17")) << output;
    EXPECT_EQ(shown["NTVCurrentVersion"], Shown("REG_SZ", "1.0.0.001")) << output;
    EXPECT_EQ(shown["UPDCurrentVersion"], Shown("REG_SZ", "1.0.0.002")) << output;
    EXPECT_EQ(shown.size(), 8u) << output;
}

// The adapter reports each value as stored; the reader's type rules then decide.
TEST_F(RealRecord, StoredTypesReachTheReaderAsTheyAre) {
    const WORD shortNumber = 2;
    const unsigned long long wide = 2;
    const BYTE bytes[] = {1, 2, 3};
    const std::wstring unterminated = L"C:\\NoZero";
    struct Case {
        const char* what;
        std::function<void()> store;  // on top of a complete record of 2.0.1.23 in C:\V
        const char* installDir;
        bool versionRead;
    };
    const std::vector<Case> cases = {
        {"complete", [] {}, "C:\\V", true},
        {"REG_EXPAND_SZ taken as stored", [] { storeText(L"InstallDir", REG_EXPAND_SZ, L"%ProgramFiles%\\V"); },
         "%ProgramFiles%\\V", true},
        {"a text stored without its terminating zero",
         [&] { storeRaw(L"InstallDir", REG_SZ, unterminated.data(), DWORD(unterminated.size() * 2)); }, "C:\\NoZero",
         true},
        {"InstallDir as REG_BINARY", [&] { storeRaw(L"InstallDir", REG_BINARY, bytes, sizeof bytes); }, "", false},
        {"MajorVersion as REG_SZ", [] { storeText(L"MajorVersion", REG_SZ, L"2"); }, "C:\\V", false},
        {"MinorVersion as REG_QWORD", [&] { storeRaw(L"MinorVersion", REG_QWORD, &wide, sizeof wide); }, "C:\\V",
         false},
        {"BuildNumber as a two-byte REG_DWORD",
         [&] { storeRaw(L"BuildNumber", REG_DWORD, &shortNumber, sizeof shortNumber); }, "C:\\V", false},
        {"ReleaseNumber missing",
         [] {
             win32::ScopedRegistryKey key;
             ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_ALL_ACCESS, key.receive()), ERROR_SUCCESS);
             ASSERT_EQ(RegDeleteValueW(key.get(), L"ReleaseNumber"), ERROR_SUCCESS);
         },
         "C:\\V", false},
    };
    for (const Case& c : cases) {
        removeRecord();
        storeText(L"InstallDir", REG_SZ, L"C:\\V");
        storeText(L"CurrentVersion", REG_SZ, L"2.0.1.023");
        for (const auto& [name, number] : {std::pair{L"MajorVersion", 2u}, std::pair{L"MinorVersion", 0u},
                                           std::pair{L"ReleaseNumber", 1u}, std::pair{L"BuildNumber", 23u}})
            storeRaw(name, REG_DWORD, &number, sizeof(DWORD));
        c.store();
        const auto key = registry.openLocalMachine(kRecordKeyPath);
        ASSERT_TRUE(key) << c.what << ": " << registry.describeError(key.error());
        const InstalledRecord record = readInstallationRecord(**key);
        EXPECT_EQ(record.installDir, c.installDir) << c.what;
        EXPECT_EQ(record.version.has_value(), c.versionRead) << c.what;
    }
}

TEST_F(RealRecord, MissingValuesAndKeysGiveTheSystemsNumbers) {
    // 2 is ERROR_FILE_NOT_FOUND, given both for a missing key and, below, for a missing value.
    EXPECT_EQ(registry.openLocalMachine(kRecordKeyPath).error(), 2u);
    const auto created = registry.createLocalMachine("Software\\Velmora\\Deeper\\Level");
    ASSERT_TRUE(created) << registry.describeError(created.error());
    EXPECT_EQ((*created)->read("Nothing").error(), 2u);
    // Only keys were created and no value was written, so the existence check is satisfied by the
    // key alone.
    EXPECT_TRUE(InstallationRecordExists(registry)) << "missing parents are made";
}

}  // namespace
}  // namespace velmora
