// The link steps on the in-memory machine and the fakes: which links are made where, what each
// holds, and the group clearing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "unit/install/link_test_machine.h"

namespace velmora {
namespace {

using testing::LinkTestMachine;

// Sets up an in-memory machine, runs the link steps on it once, and compares what the fakes
// recorded with lists written out by hand. Setup comes before the run, because the steps work from
// the plan and the folders as they then stand. The evidence is the saved links, the recorded
// deletions with their current directory, the returned outcomes and the dialogs shown. Order
// counts in the vector comparisons: start-up link first, then the desktop pair, then the six group
// links. Table rows share no machine, since the loops build a new one per row.
const std::string kCommonPrograms = LinkTestMachine::kCommonPrograms;
const std::string kUserPrograms = LinkTestMachine::kUserPrograms;
// Must stay below kCommonPrograms: constants in one source file are initialized in the order they
// are defined, and this one reads that string.
const std::string kStartupLink = kCommonPrograms + "\\Startup\\VLNotivo.lnk";

std::vector<std::string> groupLinks(const std::string& programs) {
    const std::string group = programs + "\\Velmora\\";
    return {group + "Velmora 2006.lnk",
            group + "Velmora Tools.lnk",
            group + "Velmora Notivo.lnk",
            group + "Velmora Users Guide.lnk",
            group + "Velmora Tools Users Guide.lnk",
            group + "Uninstall.lnk"};
}

// Joins the parts in the order given, so an expectation reads as the sequence of steps. With both
// options on, the parts hold 1 + 2 + 6 = 9 paths.
std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct ScopeCase {
    const char* name;
    bool currentUser;
    bool desktop;
    bool startMenu;
    std::vector<std::string> links;  // in the order they are made
};

TEST(LinkSteps, TheOptionsAndTheScopeDecideWhichLinksAreMadeWhere) {
    const std::vector<std::string> commonDesktop = {"C:\\users\\Public\\Desktop\\Velmora 2006.lnk",
                                                    "C:\\users\\Public\\Desktop\\Velmora Tools.lnk"};
    const std::vector<std::string> userDesktop = {"C:\\users\\tester\\Desktop\\Velmora 2006.lnk",
                                                  "C:\\users\\tester\\Desktop\\Velmora Tools.lnk"};
    const std::vector<ScopeCase> cases = {
        {"all users, both options", false, true, true,
         concat({{kStartupLink}, commonDesktop, groupLinks(kCommonPrograms)})},
        // The start-up link stays in the all-users Startup folder whatever the scope.
        {"current user, both options", true, true, true,
         concat({{kStartupLink}, userDesktop, groupLinks(kUserPrograms)})},
        {"both options off", false, false, false, {kStartupLink}},
        {"both options off, current user", true, false, false, {kStartupLink}},
        {"desktop only, current user", true, true, false, concat({{kStartupLink}, userDesktop})},
        {"start menu only, all users", false, false, true, concat({{kStartupLink}, groupLinks(kCommonPrograms)})},
    };
    for (const ScopeCase& c : cases) {
        LinkTestMachine machine;
        if (c.currentUser) machine.chooseCurrentUser();
        machine.setOptions(c.desktop, c.startMenu);
        machine.runLinkSteps();
        EXPECT_EQ(machine.savedLinkPaths(), c.links) << c.name;
        EXPECT_TRUE(machine.driver.dialogs().empty()) << c.name;
    }
}

TEST(LinkSteps, EachLinkHoldsItsTargetAsDescriptionAndTheTargetsFolderAsWorkingDirectory) {
    LinkTestMachine machine;
    machine.runLinkSteps();
    // The trailing backslash matters twice: file names are appended directly, and the working
    // directory is expected to end with it.
    const std::string install = "C:\\Program Files\\Velmora\\";
    struct Expected {
        std::string target;
        std::string workingDirectory;
    };
    // Rows are matched to saved links by position, so they follow the order of creation under the
    // default plan: one start-up link, two desktop links, six group links. Programs therefore
    // appear twice, once for each place that links to them.
    const std::vector<Expected> expected = {
        {install + "VLNotivo.exe", install},
        {install + "Velmora.exe", install},
        {install + "VLTools.exe", install},
        {install + "Velmora.exe", install},
        {install + "VLTools.exe", install},
        {install + "VLNotivo.exe", install},
        {install + "Velmora Users Guide.pdf", install},
        {install + "Velmora Tools Users Guide.pdf", install},
        {"C:\\windows\\VLRemove.exe", "C:\\windows\\"},  // the one target outside the install dir
    };
    const std::vector<ShellLink>& saved = machine.shellLinks.saved;
    // Stops the test on a mismatch, because the loop runs to saved.size() and would read past the
    // end of expected if an extra link had been saved.
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].targetPath, expected[i].target) << saved[i].linkPath;
        // The description is the full path of the target, not a readable title.
        EXPECT_EQ(saved[i].description, expected[i].target) << saved[i].linkPath;
        EXPECT_EQ(saved[i].workingDirectory, expected[i].workingDirectory) << saved[i].linkPath;
    }
}

// The list the release checker asks the manifest to place is what the links point at: each
// target once, in its folder, with every link that points at it.
TEST(LinkSteps, TheListedTargetsAreWhatTheLinksPointAt) {
    LinkTestMachine machine;
    machine.runLinkSteps();
    std::set<std::string> pointedAt;
    for (const ShellLink& link : machine.shellLinks.saved) pointedAt.insert(link.targetPath);
    std::set<std::string> listed;
    for (const install::NeededFile& target : install::linkTargets()) {
        const bool inWindows = target.folder == install::FileFolder::windows;
        EXPECT_TRUE(listed.insert((inWindows ? "C:\\windows\\" : "C:\\Program Files\\Velmora\\") + target.name).second)
            << target.name << " is listed twice";
        if (target.name == "VLNotivo.exe") {
            EXPECT_EQ(
                target.neededBy,
                "the start-up link \"VLNotivo.lnk\" and the program group's link \"Velmora Notivo.lnk\" point at it");
        } else if (target.name == "VLRemove.exe") {
            EXPECT_EQ(target.neededBy, "the program group's link \"Uninstall.lnk\" points at it");
        }
    }
    EXPECT_EQ(listed, pointedAt);
}

TEST(LinkSteps, ExistingStartupAndDesktopLinksAreDeletedAndMadeAgain) {
    LinkTestMachine machine;
    const std::string desktopLink = "C:\\users\\Public\\Desktop\\Velmora 2006.lnk";
    machine.fileSystem.writeFile(kStartupLink, "old");
    machine.fileSystem.writeFile(desktopLink, "old");
    // The start menu is off so that clearing the group cannot add deletions to the list checked
    // below.
    machine.setOptions(true, false);
    machine.runLinkSteps();

    std::vector<std::string> deleted;
    for (const auto& deletion : machine.fileSystem.deletions) deleted.push_back(deletion.path);
    // The Velmora Tools desktop link is made too but had no old file, and no deletion is attempted
    // for it. The fake records a call before carrying it out, so even a failed attempt would show
    // up here. This list is also the proof of deletion, since a save by itself would replace the
    // old content.
    EXPECT_EQ(deleted, (std::vector<std::string>{kStartupLink, desktopLink}));
    EXPECT_EQ(machine.fileSystem.readFile(kStartupLink), "link to C:\\Program Files\\Velmora\\VLNotivo.exe");
    EXPECT_EQ(machine.fileSystem.readFile(desktopLink), "link to C:\\Program Files\\Velmora\\Velmora.exe");
}

TEST(LinkSteps, MissingFoldersMeanNoLinksThereAndNoMessage) {
    struct Case {
        const char* name;
        bool currentUser;
        std::string removedFolder;
        std::vector<std::string> links;
    };
    const std::vector<Case> cases = {
        // The Startup folder is not created: no start-up link, everything else as usual.
        {"no Startup folder", false, kCommonPrograms + "\\Startup",
         concat({{"C:\\users\\Public\\Desktop\\Velmora 2006.lnk", "C:\\users\\Public\\Desktop\\Velmora Tools.lnk"},
                 groupLinks(kCommonPrograms)})},
        // The group is created one level only: without the Programs folder it cannot be.
        {"no start-menu Programs folder",
         true,
         kUserPrograms,
         {kStartupLink, "C:\\users\\tester\\Desktop\\Velmora 2006.lnk",
          "C:\\users\\tester\\Desktop\\Velmora Tools.lnk"}},
    };
    for (const Case& c : cases) {
        LinkTestMachine machine;
        if (c.currentUser) machine.chooseCurrentUser();
        ASSERT_EQ(machine.fileSystem.removeDirectory(c.removedFolder), 0u) << c.name;
        machine.runLinkSteps();
        EXPECT_EQ(machine.savedLinkPaths(), c.links) << c.name;
        EXPECT_FALSE(machine.fileSystem.exists(c.removedFolder)) << c.name;
        EXPECT_TRUE(machine.driver.dialogs().empty()) << c.name;
    }
}

// Every link tried is one outcome, in the order made: the log's "made" is never a guess.
TEST(LinkSteps, EachLinkReportsWhetherItWasMadeAndWhyNot) {
    LinkTestMachine machine;
    machine.chooseCurrentUser();
    ASSERT_EQ(machine.fileSystem.removeDirectory(kUserPrograms), 0u);
    machine.shellLinks.refusal = os_error::kPathNotFound;  // what the shell says without the folder
    const std::vector<install::LinkOutcome> outcomes = machine.runLinkSteps();

    std::vector<std::string> made, failed;
    for (const install::LinkOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.notMade, "") << outcome.link;
        (outcome.error ? failed : made).push_back(outcome.link);
        if (outcome.error) {
            EXPECT_EQ(outcome.error, os_error::kPathNotFound) << outcome.link;
        }
    }
    EXPECT_EQ(made, machine.savedLinkPaths());
    EXPECT_EQ(made, (std::vector<std::string>{kStartupLink, "C:\\users\\tester\\Desktop\\Velmora 2006.lnk",
                                              "C:\\users\\tester\\Desktop\\Velmora Tools.lnk"}));
    EXPECT_EQ(failed, groupLinks(kUserPrograms));
}

// A folder the host did not report is empty; a link path built from it would name the root of
// the current drive ("\\Velmora\\..." is C:\\Velmora). Such links are not made, and each says why.
TEST(LinkSteps, ALinkWhoseFolderTheHostDidNotReportIsNotMadeAtTheRoot) {
    const std::string notReported = ": not made: the host did not report the folder ";
    std::vector<std::string> groupNotMade;
    for (const char* name : {"Velmora 2006", "Velmora Tools", "Velmora Notivo", "Velmora Users Guide",
                             "Velmora Tools Users Guide", "Uninstall"})
        groupNotMade.push_back(std::string("link Velmora\\") + name + ".lnk" + notReported);
    struct Case {
        const char* name;
        bool currentUser;
        std::string SystemFolders::*cleared;
        std::vector<std::string> lines;  // the outcomes' log lines that are not "made"
        std::size_t made;
    };
    const auto withFolder = [](std::vector<std::string> lines, const std::string& folder) {
        for (std::string& line : lines) line += folder;
        return lines;
    };
    const std::vector<Case> cases = {
        {"no user Programs folder, current user", true, &SystemFolders::programs, withFolder(groupNotMade, "Programs"),
         3},
        {"no common Programs folder, all users", false, &SystemFolders::commonPrograms,
         withFolder(concat({{"link Startup\\VLNotivo.lnk" + notReported}, groupNotMade}), "CommonPrograms"), 2},
        {"no user Desktop folder, current user",
         true,
         &SystemFolders::desktop,
         {"link Velmora 2006.lnk" + notReported + "DesktopDir", "link Velmora Tools.lnk" + notReported + "DesktopDir"},
         7},
        {"no common Desktop folder, all users",
         false,
         &SystemFolders::commonDesktop,
         {"link Velmora 2006.lnk" + notReported + "CommonDesktopDir",
          "link Velmora Tools.lnk" + notReported + "CommonDesktopDir"},
         7},
        {"no Windows folder",
         false,
         &SystemFolders::windows,
         {"link " + kCommonPrograms + "\\Velmora\\Uninstall.lnk" + notReported + "Windows, where its target lies"},
         8},
    };
    for (const Case& c : cases) {
        LinkTestMachine machine;
        if (c.currentUser) machine.chooseCurrentUser();
        machine.plan.folders.*c.cleared = "";
        const std::vector<install::LinkOutcome> outcomes = machine.runLinkSteps();

        std::vector<std::string> notMade;
        for (const install::LinkOutcome& outcome : outcomes)
            if (!outcome.notMade.empty()) notMade.push_back(install::logLineOf(outcome, machine.shellLinks));
        EXPECT_EQ(notMade, c.lines) << c.name;
        EXPECT_EQ(machine.savedLinkPaths().size(), c.made) << c.name;
        for (const std::string& path : machine.savedLinkPaths())
            EXPECT_EQ(path.rfind("C:\\", 0), 0u) << c.name << ": " << path;
        for (const char* root : {"C:\\Velmora", "C:\\Startup", "C:\\Velmora 2006.lnk", "C:\\Velmora Tools.lnk"})
            EXPECT_FALSE(machine.fileSystem.exists(root)) << c.name << ": " << root;
        EXPECT_TRUE(machine.driver.dialogs().empty()) << c.name;
    }
}

TEST(LinkSteps, AMissingGroupFolderIsCreatedAndTheCurrentDirectoryIsLeftAlone) {
    LinkTestMachine machine;
    machine.setOptions(false, true);
    machine.runLinkSteps();
    // The constructor creates Programs and Startup but no Velmora folder, so its presence here is
    // the work of the steps.
    EXPECT_TRUE(machine.fileSystem.isDirectory(kCommonPrograms + "\\Velmora"));
    EXPECT_EQ(machine.savedLinkPaths(), concat({{kStartupLink}, groupLinks(kCommonPrograms)}));
    // The constructor made the install folder current, and clearing a group changes the current
    // directory, so this shows that it ends where it began.
    EXPECT_EQ(machine.fileSystem.currentDirectory(), "C:\\Program Files\\Velmora");
}

TEST(LinkSteps, AnExistingGroupLosesItsPlainFilesOnly) {
    LinkTestMachine machine;
    auto& fs = machine.fileSystem;
    const std::string group = kCommonPrograms + "\\Velmora";
    fs.makeFolders(group + "\\Sub");
    fs.writeFile(group + "\\Sub\\inner.lnk", "x");
    // Mixed case, so that a case-sensitive sort would order them differently.
    fs.writeFile(group + "\\b stale.lnk", "x");
    fs.writeFile(group + "\\A stale.lnk", "x");
    fs.writeFile(group + "\\C stale.lnk", "x", 0);  // no bits at all: still a plain file
    fs.writeFile(group + "\\Velmora 2006.lnk", "old");
    fs.writeFile(group + "\\readonly.txt", "x", file_attr::kReadOnly | file_attr::kArchive);
    fs.writeFile(group + "\\hidden.lnk", "x", file_attr::kHidden | file_attr::kArchive);
    fs.writeFile(group + "\\system.lnk", "x", file_attr::kSystem | file_attr::kArchive);
    machine.setOptions(false, true);
    machine.runLinkSteps();

    // Bare names, from the last to the first of the case-insensitively sorted list, each while
    // the group folder is current; hidden, system and folder entries are never tried.
    std::vector<std::string> deleted;
    for (const auto& deletion : fs.deletions) {
        if (deletion.path == kStartupLink) continue;
        deleted.push_back(deletion.path);
        EXPECT_EQ(deletion.currentDirectory, group) << deletion.path;
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"Velmora 2006.lnk", "readonly.txt", "C stale.lnk", "b stale.lnk",
                                                 "A stale.lnk"}));

    for (const char* gone : {"\\A stale.lnk", "\\b stale.lnk", "\\C stale.lnk"})
        EXPECT_FALSE(fs.exists(group + gone)) << gone;
    for (const char* kept : {"\\readonly.txt", "\\hidden.lnk", "\\system.lnk", "\\Sub\\inner.lnk"})
        EXPECT_TRUE(fs.isFile(group + kept)) << kept;
    EXPECT_EQ(fs.readFile(group + "\\Velmora 2006.lnk"), "link to C:\\Program Files\\Velmora\\Velmora.exe");
    EXPECT_EQ(machine.savedLinkPaths(), concat({{kStartupLink}, groupLinks(kCommonPrograms)}));
    EXPECT_EQ(fs.currentDirectory(), "C:\\Program Files\\Velmora");
    EXPECT_TRUE(machine.driver.dialogs().empty());
}

TEST(LinkSteps, AGroupFolderThatCannotBeMadeCurrentEndsTheStepWithAnIoError) {
    LinkTestMachine machine;
    const std::string group = kCommonPrograms + "\\Velmora";
    // The group has to exist beforehand with a file in it, so that there is something to lose if
    // clearing went ahead.
    machine.fileSystem.makeFolders(group);
    machine.fileSystem.writeFile(group + "\\stale.lnk", "x");
    machine.fileSystem.refuseCurrentDirectory(group, os_error::kAccessDenied);
    machine.setOptions(true, true);
    machine.runLinkSteps();

    const auto& dialogs = machine.driver.dialogs();
    // Stops here if no dialog was shown, since the next lines read dialogs[0].
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, DialogKind::Error);
    // The 5 is the access-denied code set up above, carried through to the message.
    EXPECT_EQ(dialogs[0].text, "I/O error 5.");  // the default handler adds the full stop
    // After the refusal no clearing may follow, because bare names would then be resolved in
    // whatever folder was still current.
    EXPECT_TRUE(machine.fileSystem.isFile(group + "\\stale.lnk"));
    // The start-up and desktop links were made before; no group link is.
    EXPECT_EQ(machine.savedLinkPaths(),
              (std::vector<std::string>{kStartupLink, "C:\\users\\Public\\Desktop\\Velmora 2006.lnk",
                                        "C:\\users\\Public\\Desktop\\Velmora Tools.lnk"}));
}

// Links in the link folders, as another account could leave them: the start-up folder, a
// desktop link's place and the program group, each a link to the clinic's files. Nothing is
// written, cleared or deleted through them; each link that would have been is not made, and the
// log says why.
TEST(LinkSteps, LinksInTheLinkFoldersAreNeverWrittenThrough) {
    using Kind = memory::MemoryFileSystem::LinkKind;
    LinkTestMachine machine;
    auto& fs = machine.fileSystem;
    const std::vector<std::string> clinics = {"C:\\Clinic\\agenda.lnk", "C:\\Clinic\\contract.pdf",
                                              "C:\\Clinic\\Start\\monitor.lnk"};
    for (const std::string& file : clinics) fs.writeFile(file, "clinic's");
    const std::string startup = kCommonPrograms + "\\Startup";
    ASSERT_EQ(fs.removeDirectory(startup), 0u);
    fs.makeLink(startup, "C:\\Clinic\\Start", Kind::folder);
    const std::string desktopLink = "C:\\users\\Public\\Desktop\\Velmora 2006.lnk";
    fs.makeLink(desktopLink, "C:\\Clinic\\contract.pdf", Kind::file);
    fs.makeLink(kCommonPrograms + "\\Velmora", "C:\\Clinic", Kind::folder);

    const std::vector<install::LinkOutcome> outcomes = machine.runLinkSteps();

    for (const std::string& file : clinics) EXPECT_EQ(fs.readFile(file), "clinic's") << file;
    EXPECT_EQ(machine.savedLinkPaths(), (std::vector<std::string>{"C:\\users\\Public\\Desktop\\Velmora Tools.lnk"}));
    std::vector<std::string> lines;
    for (const install::LinkOutcome& outcome : outcomes)
        lines.push_back(install::logLineOf(outcome, machine.shellLinks));
    const std::string group = kCommonPrograms + "\\Velmora";
    std::vector<std::string> expected = {"link " + kStartupLink + ": not made: " + startup +
                                             " is a link to C:\\Clinic\\Start: nothing is written through it",
                                         "link " + desktopLink + ": not made: " + desktopLink +
                                             " is a link to C:\\Clinic\\contract.pdf: nothing is written through it",
                                         "link C:\\users\\Public\\Desktop\\Velmora Tools.lnk: made"};
    for (const std::string& link : groupLinks(kCommonPrograms))
        expected.push_back("link " + link + ": not made: the program group " + group +
                           " is a link to C:\\Clinic: nothing is written through it");
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(machine.driver.dialogs().empty());
}

}  // namespace
}  // namespace velmora
