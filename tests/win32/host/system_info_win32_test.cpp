// The system information from the real environment block, system folders and shell under Wine,
// and the folder fields gathered from it.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "host/system_folders.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_info.h"
#include "platform/win32/text.h"

namespace velmora {
namespace {

// The Program Files folder as the shell gives it to this process: a 32-bit process on 64-bit
// Windows gets "C:\Program Files (x86)", a 64-bit one "C:\Program Files".
std::string shellProgramFiles() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, path))) return "<none>";
    return win32::narrow(path);
}

std::string valueOf(const std::vector<std::string>& entries, const std::string& nameWithEquals) {
    for (const std::string& entry : entries)
        if (entry.rfind(nameWithEquals, 0) == 0) return entry.substr(nameWithEquals.size());
    return "<missing>";
}

TEST(Win32SystemInfo, EnvironmentComesInBlockOrderWithNamesAsGiven) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"VelmoraMixedCase", L"a=b=c"));
    win32::Win32SystemInfo info;
    const OperatingSystemLists lists = info.refreshOperatingSystem();

    EXPECT_EQ(valueOf(lists.environment, "VelmoraMixedCase="), "a=b=c");
    // The environment's ProgramFiles is the one the shell reports for this process's bitness.
    EXPECT_EQ(valueOf(lists.environment, "ProgramFiles="), shellProgramFiles());
    for (const std::string& entry : lists.environment) {
        EXPECT_NE(entry.find('='), std::string::npos) << entry;
        EXPECT_NE(entry[0], '=') << "a hidden per-drive entry: " << entry;
    }
    // The list keeps the block's order.
    std::vector<std::string> names;
    for (const std::string& entry : lists.environment) names.push_back(entry.substr(0, entry.find('=')));
    std::vector<std::string> blockNames;
    {
        const win32::ScopedEnvironmentBlock block(GetEnvironmentStringsW());
        ASSERT_TRUE(block.valid());
        for (const wchar_t* entry = block.get(); *entry; entry += wcslen(entry) + 1) {
            const std::wstring text(entry);
            if (text[0] != L'=') blockNames.push_back(std::string(text.begin(), text.begin() + text.find(L'=')));
        }
    }
    ASSERT_TRUE(SetEnvironmentVariableW(L"VelmoraMixedCase", nullptr));
    EXPECT_EQ(names, blockNames);
}

TEST(Win32SystemInfo, FoldersAreTheSystemsAndTheShells) {
    win32::Win32SystemInfo info;
    const OperatingSystemLists lists = info.refreshOperatingSystem();
    wchar_t user[256];
    DWORD length = 256;
    ASSERT_TRUE(GetUserNameW(user, &length));
    const std::wstring wideUser(user);
    const std::string userName(wideUser.begin(), wideUser.end());
    struct Expected {
        const char* name;
        std::string path;
    };
    for (const Expected& e :
         {Expected{"Windows=", "C:\\windows"}, Expected{"System=", "C:\\windows\\system32"},
          Expected{"CommonDesktopDir=", "C:\\users\\Public\\Desktop"},
          Expected{"CommonPrograms=", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
          Expected{"DesktopDir=", "C:\\users\\" + userName + "\\Desktop"},
          Expected{"Programs=",
                   "C:\\users\\" + userName + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"}}) {
        const std::string got = valueOf(lists.folders, e.name);
        // Letter case of the user folder differs between Wine versions; the path does not.
        EXPECT_TRUE(CompareStringOrdinal(std::wstring(got.begin(), got.end()).c_str(), -1,
                                         std::wstring(e.path.begin(), e.path.end()).c_str(), -1, TRUE) == CSTR_EQUAL)
            << e.name << got;
    }
}

TEST(Win32SystemInfo, GatheredFolders) {
    win32::Win32SystemInfo info;
    const SystemFolders folders = GatherSystemFolders(info);
    EXPECT_EQ(folders.programFiles, shellProgramFiles());
    // The System folder is system32 for a 32-bit process too (the system redirects it).
    EXPECT_EQ(folders.system, "C:\\windows\\system32");
    for (const std::string* field :
         {&folders.windows, &folders.commonDesktop, &folders.commonPrograms, &folders.desktop, &folders.programs}) {
        EXPECT_EQ(field->substr(0, 3), "C:\\") << *field;
        EXPECT_NE(field->back(), '\\') << *field;
    }
}

}  // namespace
}  // namespace velmora
