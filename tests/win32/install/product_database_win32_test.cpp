// The product database step on the real file system under Wine: backups by rename beside the
// database, and a database held open by another program left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/product_database.h"
#include "platform/fakes/fake_ports.h"
#include "platform/win32/file_system.h"
#include "platform/win32/text.h"
#include "win32/install/scratch_folder.h"

namespace velmora {
namespace {

using testing::ScratchFolder;

bool writeText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    return CloseHandle(file) && ok;
}

std::string readText(const std::string& path) {
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string text(1 << 16, '\0');
    DWORD got = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr)) got = 0;
    CloseHandle(file);
    text.resize(got);
    return text;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(win32::widen(folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = win32::narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Closes the test's own handle on the way out, whatever the expectations found.
struct HeldFile {
    HANDLE handle;
    ~HeldFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

TEST(ProductDatabaseOnWin32, ReinstallationsKeepEachDatabaseUnderItsOwnDatedName) {
    ScratchFolder scratch("database");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path();
    ASSERT_TRUE(writeText(dir + "\\blankdb.mdb", "BLANK"));
    ASSERT_TRUE(writeText(dir + "\\vl_data.mdb", "first clinic data"));
    win32::Win32FileSystem fileSystem;
    fakes::FakeClock clock;

    const auto first = install::InstallProductDatabase(fileSystem, clock, dir, false);
    ASSERT_TRUE(writeText(dir + "\\vl_data.mdb", "second clinic data"));
    const auto second = install::InstallProductDatabase(fileSystem, clock, dir, false);

    EXPECT_TRUE(first.copied) << first.failure;
    EXPECT_TRUE(second.copied) << second.failure;
    EXPECT_EQ(first.keptAs, dir + "\\vl_data.2026-12-16_0930.mdb");
    EXPECT_EQ(second.keptAs, dir + "\\vl_data.2026-12-16_0930_2.mdb");
    EXPECT_EQ(readText(first.keptAs), "first clinic data");
    EXPECT_EQ(readText(second.keptAs), "second clinic data");
    EXPECT_EQ(readText(dir + "\\vl_data.mdb"), "BLANK");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"blankdb.mdb", "vl_data.2026-12-16_0930.mdb",
                                                      "vl_data.2026-12-16_0930_2.mdb", "vl_data.mdb"}));
}

TEST(ProductDatabaseOnWin32, ADatabaseHeldOpenWithoutSharingIsLeftAsItWas) {
    ScratchFolder scratch("database-held");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path();
    ASSERT_TRUE(writeText(dir + "\\demodb.mdb", "DEMO"));
    ASSERT_TRUE(writeText(dir + "\\vl_data.mdb", "clinic data"));
    win32::Win32FileSystem fileSystem;
    fakes::FakeClock clock;
    install::DatabaseOutcome outcome;
    {
        // The practice program has the database open and shares nothing.
        HeldFile held{CreateFileW(win32::widen(dir + "\\vl_data.mdb").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr)};
        ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
        outcome = install::InstallProductDatabase(fileSystem, clock, dir, true);
    }
    EXPECT_FALSE(outcome.copied);
    EXPECT_NE(outcome.failure, "");
    EXPECT_EQ(outcome.keptAs, "");
    EXPECT_EQ(readText(dir + "\\vl_data.mdb"), "clinic data");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demodb.mdb", "vl_data.mdb"}));
}

}  // namespace
}  // namespace velmora
