// The system-information lists of the folder gathering's cases and the folders each must give,
// shared by the gathering's own test and the show handler's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/system_folders.h"
#include "support/wine_like_folders.h"

namespace velmora::testing {

// One gathering case: two lists of "name=value" entries, the environment's and the shell and
// system folders', with the result both must give together. `what` names the case in a failure
// message.
struct SystemFoldersCase {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> folders;
    // Filled by position, so the field order of SystemFolders matters: programFiles, windows,
    // system, commonDesktop, commonPrograms, desktop, programs. Fields left off the end are
    // expected empty: {"C:\\pf"} asks for programFiles alone and for six empty folders.
    SystemFolders expected;
};

// Every field from its exact entry, the last occurrence winning, values copied unchanged.
inline std::vector<SystemFoldersCase> systemFoldersCases() {
    const SystemFolders kWine{"C:\\Program Files",
                              "C:\\windows",
                              "C:\\windows\\system32",
                              "C:\\users\\Public\\Desktop",
                              "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
                              "C:\\users\\tester\\Desktop",
                              "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"};
    const auto wine = wineLikeFolders();
    return {
        {"a machine laid out as Wine lays it out", wine.environment, wine.folders, kWine},
        {"no ProgramFiles variable", {"windir=C:\\windows", "ProgramW6432=C:\\Program Files"}, {}, {}},
        {"a value holding '='", {"ProgramFiles=C:\\odd=name=x"}, {}, {"C:\\odd=name=x"}},
        {"ProgramFiles(x86) first",
         {"ProgramFiles(x86)=C:\\x86", "ProgramFiles=C:\\pf", "CommonProgramFiles=C:\\common"},
         {},
         {"C:\\pf"}},
        {"ProgramFiles(x86) last", {"ProgramFiles=C:\\pf", "ProgramFiles(x86)=C:\\x86"}, {}, {"C:\\pf"}},
        {"names differ in letter case only",
         {"programfiles=C:\\lower", "PROGRAMFILES=C:\\upper"},
         {"windows=C:\\lower", "SYSTEM=C:\\upper"},
         {}},
        {"entries no longer than the name, or without '='",
         {"ProgramFiles", "ProgramFile=C:\\short"},
         {"Windows", "System:C:\\colon", "Programs"},
         {}},
        {"the registry's ProgramFiles folder entry is not taken", {}, {"ProgramFiles=C:\\from registry"}, {}},
        {"a shell without an all-users desktop",
         {},
         {"CommonDesktopDir=", "CommonPrograms=C:\\cp", "DesktopDir=C:\\d", "Programs=C:\\p"},
         {"", "", "", "", "C:\\cp", "C:\\d", "C:\\p"}},
        {"Common... entries do not count for the current user's names",
         {},
         {"CommonDesktopDir=C:\\cd", "CommonPrograms=C:\\cp"},
         {"", "", "", "C:\\cd", "C:\\cp", "", ""}},
        {"a folder at a drive's root keeps its backslash; nothing is trimmed",
         {"ProgramFiles= D:\\ "},
         {"Windows=C:\\", "System= C:\\sys "},
         {" D:\\ ", "C:\\", " C:\\sys "}},
        {"the last occurrence wins, an empty one included",
         {"ProgramFiles=C:\\first", "ProgramFiles=C:\\second"},
         {"Windows=C:\\one", "Windows=C:\\two", "DesktopDir=C:\\d", "DesktopDir="},
         {"C:\\second", "C:\\two"}},
    };
}

// Each of the seven folders against the case's.
inline void expectFolders(const SystemFolders& got, const SystemFoldersCase& c) {
    // EXPECT rather than ASSERT, so one wrong folder does not hide the others of the same case. A
    // field added to SystemFolders goes unchecked until it gets a line here.
    EXPECT_EQ(got.programFiles, c.expected.programFiles) << c.what;
    EXPECT_EQ(got.windows, c.expected.windows) << c.what;
    EXPECT_EQ(got.system, c.expected.system) << c.what;
    EXPECT_EQ(got.commonDesktop, c.expected.commonDesktop) << c.what;
    EXPECT_EQ(got.commonPrograms, c.expected.commonPrograms) << c.what;
    EXPECT_EQ(got.desktop, c.expected.desktop) << c.what;
    EXPECT_EQ(got.programs, c.expected.programs) << c.what;
}

}  // namespace velmora::testing
