// The link steps on the real shell link object and file system, read back through the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/link_steps.h"
#include "install/shortcut.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"
#include "win32/install/link_reader.h"
#include "win32/install/real_machine.h"

namespace velmora {
namespace {

using testing::fileExists;
using testing::makeFolder;
using testing::readLink;
using testing::writeTestFile;

// A machine's folders laid out inside one scratch folder, every folder of the link table present
// and every target file in place, as after the extraction.
class LinkStepsOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string& r = root.path();
        for (const std::string& folder :
             {r + "\\Program Files", r + "\\Program Files\\Velmora", r + "\\windows", r + "\\Public",
              r + "\\Public\\Desktop", r + "\\Common Programs", r + "\\Common Programs\\Startup", r + "\\tester",
              r + "\\tester\\Desktop", r + "\\tester\\Programs"})
            ASSERT_TRUE(makeFolder(folder)) << folder;
        for (const char* target : {"\\VLNotivo.exe", "\\Velmora.exe", "\\VLTools.exe", "\\Velmora Users Guide.pdf",
                                   "\\Velmora Tools Users Guide.pdf"})
            ASSERT_TRUE(writeTestFile(installDir() + target, "x"));
        ASSERT_TRUE(writeTestFile(r + "\\windows\\VLRemove.exe", "x"));

        install::LinkPlan& plan = machine.plan;
        plan.installDir = installDir();
        plan.folders.windows = r + "\\windows";
        plan.folders.commonDesktop = r + "\\Public\\Desktop";
        plan.folders.commonPrograms = r + "\\Common Programs";
        plan.folders.desktop = r + "\\tester\\Desktop";
        plan.folders.programs = r + "\\tester\\Programs";
    }

    std::string installDir() const { return root.path() + "\\Program Files\\Velmora"; }

    void runLinkSteps() { machine.runLinkSteps(); }

    struct ExpectedLink {
        std::string link;
        std::string target;
    };
    // The link table for the scope's desktop D and programs folder P.
    std::vector<ExpectedLink> linkTable(const std::string& desktop, const std::string& programs) const {
        // There are nine links: one in Startup, two on the desktop and six in the group. The
        // Startup link is under Common Programs whatever the scope, so it does not use the
        // parameters.
        const std::string install = installDir();
        const std::string group = programs + "\\Velmora";
        return {
            {root.path() + "\\Common Programs\\Startup\\VLNotivo.lnk", install + "\\VLNotivo.exe"},
            {desktop + "\\Velmora 2006.lnk", install + "\\Velmora.exe"},
            {desktop + "\\Velmora Tools.lnk", install + "\\VLTools.exe"},
            {group + "\\Velmora 2006.lnk", install + "\\Velmora.exe"},
            {group + "\\Velmora Tools.lnk", install + "\\VLTools.exe"},
            {group + "\\Velmora Notivo.lnk", install + "\\VLNotivo.exe"},
            {group + "\\Velmora Users Guide.lnk", install + "\\Velmora Users Guide.pdf"},
            {group + "\\Velmora Tools Users Guide.lnk", install + "\\Velmora Tools Users Guide.pdf"},
            {group + "\\Uninstall.lnk", root.path() + "\\windows\\VLRemove.exe"},
        };
    }

    // Checks every property of one link. A link that cannot be read ends this helper only, so the
    // caller goes on to its next link.
    void expectLinkTo(const std::string& linkPath, const std::string& target) {
        const auto contents = readLink(linkPath);
        ASSERT_TRUE(contents) << linkPath;
        EXPECT_EQ(contents->target, target) << linkPath;
        // The link steps give each link its target path as the description too.
        EXPECT_EQ(contents->description, target) << linkPath;
        // The working directory keeps its trailing backslash: "C:\V\Velmora.exe" gives "C:\V\".
        EXPECT_EQ(contents->workingDirectory, target.substr(0, target.find_last_of('\\') + 1)) << linkPath;
        EXPECT_EQ(contents->arguments, "") << linkPath;
        EXPECT_EQ(contents->iconLocation, "") << linkPath;
        EXPECT_EQ(contents->hotKey, 0) << linkPath;
        EXPECT_EQ(contents->showCommand, SW_SHOWNORMAL) << linkPath;  // the shell's default
    }

    // Declared before machine and therefore destroyed after it, so the folder outlasts the machine
    // that works in it.
    testing::TempFolder root{"links"};
    testing::RealMachine machine;
};

TEST_F(LinkStepsOnWindows, EveryLinkOfTheTableInBothScopes) {
    const std::string& r = root.path();
    struct Scope {
        const char* name;
        bool currentUser;
        std::string desktop, programs;            // where the links go
        std::string otherDesktop, otherPrograms;  // where they must not
    };
    const std::vector<Scope> scopes = {
        {"all users", false, r + "\\Public\\Desktop", r + "\\Common Programs", r + "\\tester\\Desktop",
         r + "\\tester\\Programs"},
        {"current user", true, r + "\\tester\\Desktop", r + "\\tester\\Programs", r + "\\Public\\Desktop",
         r + "\\Common Programs"},
    };
    for (const Scope& scope : scopes) {
        SCOPED_TRACE(scope.name);
        if (scope.currentUser) machine.plan.options.scope = install::LinkScope::CurrentUser;
        runLinkSteps();
        EXPECT_TRUE(machine.driver.dialogs().empty());
        for (const ExpectedLink& link : linkTable(scope.desktop, scope.programs)) expectLinkTo(link.link, link.target);
        EXPECT_FALSE(fileExists(scope.otherDesktop + "\\Velmora 2006.lnk"));
        EXPECT_FALSE(fileExists(scope.otherPrograms + "\\Velmora\\Velmora 2006.lnk"));
        if (!scope.currentUser) {
            // Clear the all-users links before the next scope, so that each scope proves its own.
            for (const ExpectedLink& link : linkTable(scope.desktop, scope.programs)) {
                if (link.link.find("Startup") != std::string::npos) continue;
                ASSERT_TRUE(DeleteFileW(win32::widen(link.link).c_str())) << link.link;
            }
        }
    }
}

TEST_F(LinkStepsOnWindows, ExistingStartupAndDesktopLinksAreReplaced) {
    const std::string startup = root.path() + "\\Common Programs\\Startup\\VLNotivo.lnk";
    const std::string desktop = root.path() + "\\Public\\Desktop\\Velmora Tools.lnk";
    ASSERT_TRUE(writeTestFile(startup, "not a link"));
    ASSERT_TRUE(writeTestFile(desktop, "not a link"));
    // The planted text must not load as a link; otherwise a later successful read would not prove
    // that the file was replaced.
    ASSERT_FALSE(readLink(startup));
    runLinkSteps();
    expectLinkTo(startup, installDir() + "\\VLNotivo.exe");
    expectLinkTo(desktop, installDir() + "\\VLTools.exe");
}

TEST_F(LinkStepsOnWindows, AnExistingGroupKeepsReadOnlyHiddenAndSubfolderAndLosesStaleLinks) {
    const std::string group = root.path() + "\\Common Programs\\Velmora";
    ASSERT_TRUE(makeFolder(group));
    ASSERT_TRUE(makeFolder(group + "\\Sub"));
    ASSERT_TRUE(writeTestFile(group + "\\Sub\\inner.lnk", "x"));
    ASSERT_EQ(install::MakeShortcut(machine.shellLinks, group + "\\Velmora 2005.lnk", "C:\\Old\\Velmora.exe"), 0u);
    ASSERT_TRUE(readLink(group + "\\Velmora 2005.lnk"));
    ASSERT_TRUE(writeTestFile(group + "\\readonly.txt", "x", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(writeTestFile(group + "\\hidden.lnk", "x", FILE_ATTRIBUTE_HIDDEN));
    machine.plan.options.desktopShortcut = false;

    runLinkSteps();

    EXPECT_TRUE(machine.driver.dialogs().empty());
    EXPECT_FALSE(fileExists(group + "\\Velmora 2005.lnk"));
    for (const char* kept : {"\\readonly.txt", "\\hidden.lnk", "\\Sub\\inner.lnk"})
        EXPECT_TRUE(fileExists(group + kept)) << kept;
    for (const ExpectedLink& link : linkTable(root.path() + "\\Public\\Desktop", root.path() + "\\Common Programs"))
        if (link.link.rfind(group, 0) == 0) expectLinkTo(link.link, link.target);
    EXPECT_EQ(machine.fileSystem.currentDirectory(), installDir());
}

TEST_F(LinkStepsOnWindows, AMissingStartMenuFolderMeansNoGroupLinksAndNoMessage) {
    const std::string programs = root.path() + "\\tester\\Programs";
    ASSERT_TRUE(RemoveDirectoryW(win32::widen(programs).c_str()));
    machine.plan.options.scope = install::LinkScope::CurrentUser;
    runLinkSteps();
    EXPECT_TRUE(machine.driver.dialogs().empty());
    EXPECT_EQ(GetFileAttributesW(win32::widen(programs).c_str()), INVALID_FILE_ATTRIBUTES);
    // Everything outside the group is made as usual.
    expectLinkTo(root.path() + "\\tester\\Desktop\\Velmora 2006.lnk", installDir() + "\\Velmora.exe");
    expectLinkTo(root.path() + "\\Common Programs\\Startup\\VLNotivo.lnk", installDir() + "\\VLNotivo.exe");
}

// A COM result reaches the log as a Windows error where it carries one, else as itself.
TEST(ShellLinkResults, AnHresultIsItsWindowsErrorWhereItCarriesOne) {
    struct Case {
        long result;
        OsError expected;
    };
    // HRESULT_FROM_WIN32(5) is 0x80070005, which is also E_ACCESSDENIED, and its low 16 bits give
    // back 5. 0x80040154 and 0x80004005 belong to other facilities and come through whole. Success
    // codes give 0, S_FALSE included.
    for (const Case& c : {Case{S_OK, 0u}, Case{S_FALSE, 0u}, Case{HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), 5u},
                          Case{HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), 3u}, Case{E_ACCESSDENIED, 5u},
                          Case{REGDB_E_CLASSNOTREG, 0x80040154u}, Case{E_FAIL, 0x80004005u}})
        EXPECT_EQ(win32::osErrorOfHresult(c.result), c.expected) << std::hex << c.result;
}

TEST_F(LinkStepsOnWindows, TheShellLinkAdapterSavesAnyCharactersAndFailsQuietly) {
    // UTF-8 inside, UTF-16 at the shell: bytes taken as ANSI would turn "ü" into "Ã¼". (Letters
    // outside the ANSI code page are not used: Wine's link object keeps the target path as ANSI.)
    const std::string folder = root.path() + "\\Praxis Ünïcødé";
    ASSERT_TRUE(makeFolder(folder));
    const std::string target = folder + "\\Velmora Café.exe";
    ASSERT_TRUE(writeTestFile(target, "x"));
    ASSERT_EQ(install::MakeShortcut(machine.shellLinks, folder + "\\Velmora Café.lnk", target), 0u);
    expectLinkTo(folder + "\\Velmora Café.lnk", target);

    struct Case {
        const char* name;
        std::string linkPath;
        OsError error;  // 0: any failure; the link object's own reason differs between systems
    };
    const std::vector<Case> failures = {
        {"missing folder", root.path() + "\\No Such Folder\\x.lnk", 0},
        {"longer than 259 characters", root.path() + "\\" + std::string(260, 'a') + ".lnk", ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : failures) {
        const OsError error = machine.shellLinks.save({c.linkPath, installDir() + "\\Velmora.exe", "", ""});
        EXPECT_NE(error, 0u) << c.name;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.name;
        }
        EXPECT_FALSE(fileExists(c.linkPath)) << c.name;
    }
}

}  // namespace
}  // namespace velmora
