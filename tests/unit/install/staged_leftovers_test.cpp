// Leftovers of an interrupted run: the next run removes, in the folders it writes, the staged
// files of our own naming that no running setup holds, logs each, and touches nothing else.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "install/install_run.h"
#include "install/staged_leftovers.h"
#include "platform/memory/memory_file_system.h"
#include "platform/staged_file_name.h"
#include "platform/windows_error_text.h"
#include "support/noted_steps.h"
#include "support/wizard_harness.h"
#include "support/zip_writer.h"

namespace velmora {
namespace {

using testing::ZipEntry;
using testing::ZipWriter;

constexpr const char* kDir = "C:\\Velmora";

std::string in(const std::string& name) { return std::string(kDir) + "\\" + name; }

TEST(StagedLeftovers, OnlyOurOwnStagedFilesThatNoSetupHoldsAreRemoved) {
    memory::MemoryFileSystem fs;
    fs.makeFolders(kDir);
    // A setup still running, writing Velmora.exe: its staged file is held open.
    auto running = fs.stageFile(in("Velmora.exe"));
    ASSERT_TRUE(running) << running.error();
    ASSERT_EQ((*running)->write("half", 4), 0u);
    const auto listed = fs.list(in("~vlm*.tmp"));
    ASSERT_TRUE(listed && listed->size() == 1);
    const std::string held = in(listed->front().name);

    fs.writeFile(in("~vlm00000abc-00000001.tmp"), "left by a killed run");
    fs.writeFile(in("~VLM00000ABC-0000000F.TMP"), "the same naming, spelled otherwise");
    fs.writeFile(in("~vlm00000abc-00000003.tmp"), "read-only", file_attr::kReadOnly);
    const std::vector<std::string> others = {"~vlm-notes.tmp", "~vlm00000abc-00000004.tmp.bak",
                                             "~vlm00000abc-0000005.tmp", "vlm00000abc-00000006.tmp", "Velmora.exe"};
    for (const std::string& name : others) fs.writeFile(in(name), "not ours");
    fs.makeFolders(in("~vlm00000abc-00000007.tmp"));  // a folder, whatever its name

    std::map<std::string, OsError> found;
    testing::NotedSteps log;
    for (const install::LeftoverOutcome& leftover : install::removeStagedLeftovers(fs, kDir)) {
        found[leftover.path] = leftover.error;
        log.noteStep(install::logLineOf(leftover, fs));
    }

    EXPECT_EQ(found, (std::map<std::string, OsError>{{in("~vlm00000abc-00000001.tmp"), 0},
                                                     {in("~VLM00000ABC-0000000F.TMP"), 0},
                                                     {in("~vlm00000abc-00000003.tmp"), os_error::kAccessDenied},
                                                     {held, os_error::kSharingViolation}}));
    for (const std::string& name : others) EXPECT_EQ(fs.readFile(in(name)), "not ours") << name;
    EXPECT_TRUE(fs.isDirectory(in("~vlm00000abc-00000007.tmp")));
    EXPECT_TRUE(fs.exists(held));
    EXPECT_TRUE(fs.exists(in("~vlm00000abc-00000003.tmp")));
    // In the listing's order, which is the system's.
    EXPECT_EQ(std::set<std::string>(log.lines.begin(), log.lines.end()),
              (std::set<std::string>{
                  "leftover of an interrupted run removed: " + in("~vlm00000abc-00000001.tmp"),
                  "leftover of an interrupted run removed: " + in("~VLM00000ABC-0000000F.TMP"),
                  "leftover of an interrupted run not removed: " + in("~vlm00000abc-00000003.tmp") + ": " +
                      windowsErrorText(os_error::kAccessDenied),
                  "staged file of a running setup kept: " + held,
              }));
    // The running setup finishes its file as if nothing had happened.
    EXPECT_EQ((*running)->commit({}, file_attr::kArchive), 0u);
    EXPECT_EQ(fs.readFile(in("Velmora.exe")), "half");
}

// The process is killed while it writes an entry.
struct Killed {};

// A run killed half-way through an entry leaves its staged file; the next run removes it from
// the install directory, and an older one from the Windows folder, says so in the log, and
// installs as usual.
TEST(StagedLeftovers, TheRunAfterAKilledOneRemovesWhatItLeft) {
    testing::WizardHarness h;
    testing::FaultyFileSystem& fs = h.fileSystem;
    const std::string installDir = "C:\\Program Files\\Velmora";
    fs.makeFolders(installDir);
    ZipWriter zip;
    zip.add(ZipEntry::file("MainProgramList.txt", "\tVelmora.exe\r\n<Windows>\tVLRemove.exe\r\n").encrypted("pw"));
    zip.add(ZipEntry::file("Velmora.exe", std::string(1 << 20, 'P')).encrypted("pw"));
    zip.add(ZipEntry::file("VLRemove.exe", "remover").encrypted("pw"));
    fs.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
    const std::string olderLeftover = "C:\\windows\\" + stagedFileName(0x1234, 9);
    fs.writeFile(olderLeftover, "from a run long ago");

    auto runOnce = [&](testing::NotedSteps& log) {
        zip::Unzipper unzipper(fs);
        unzipper.setPassword("pw");
        unzipper.setFileName("C:\\Dist\\Setup.zip");
        install::InstallPlan plan;
        plan.installDir = installDir;
        plan.folders.windows = "C:\\windows";
        plan.folders.system = "C:\\windows\\system32";
        install::InstallPorts ports{fs,       h.registry, h.shellLinks,   h.launcher,
                                    unzipper, h.clock,    h.ansiCodePage, h.fileHolders};
        install::runInstallation(plan, ports, log);
    };
    fs.writeFault = [&fs](const std::string& target, std::uint64_t written) -> OsError {
        if (ascii::toUpper(target).find("VELMORA.EXE") == std::string::npos || written == 0) return 0;
        fs.killSetup();
        throw Killed{};
    };
    testing::NotedSteps killed;
    EXPECT_THROW(runOnce(killed), Killed);
    const auto left = fs.list(installDir + "\\~vlm*.tmp");
    ASSERT_TRUE(left && left->size() == 1) << "the killed run leaves its staged file";
    const std::string leftover = installDir + "\\" + left->front().name;

    fs.writeFault = nullptr;
    testing::NotedSteps next;
    runOnce(next);

    EXPECT_TRUE(next.mention("leftover of an interrupted run removed: " + leftover));
    EXPECT_TRUE(next.mention("leftover of an interrupted run removed: " + olderLeftover));
    EXPECT_FALSE(fs.exists(leftover));
    EXPECT_FALSE(fs.exists(olderLeftover));
    EXPECT_EQ(fs.readFile(installDir + "\\Velmora.exe"), std::string(1 << 20, 'P'));
    EXPECT_EQ(fs.readFile("C:\\windows\\VLRemove.exe"), "remover");
}

}  // namespace
}  // namespace velmora
