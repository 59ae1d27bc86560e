// The install run's last steps on the in-memory machine and the fakes: the installation record,
// the product's entry in Windows' list of installed programs right after it, and the record's
// mark of a run that left parts of the product out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/wizard_harness.h"
#include "support/zip_writer.h"

namespace velmora {
namespace {

constexpr const char* kInstallDir = testing::kDefaultInstallDir;
constexpr const char* kRecordKey = "Software\\Velmora";
constexpr const char* kEntryKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";
const auto in = testing::inDefaultInstallDir;

// A wizard on the in-memory machine whose archive installs three files of known sizes into the
// install directory and the remover into the Windows folder; the run's log lines are kept.
struct LastSteps {
    LastSteps() {
        testing::ZipWriter zip;
        zip.add(testing::ZipEntry::file("MainProgramList.txt",
                                        "\tVelmora.exe; VLTools.exe; demodb.mdb\r\n<Windows>\tVLRemove.exe\r\n")
                    .encrypted("pw"));
        zip.add(testing::ZipEntry::file("Velmora.exe", std::string(3000, 'v')).deflated().encrypted("pw"));
        // Replaced by the next entry of the same name.
        zip.add(testing::ZipEntry::file("Old/Velmora.exe", std::string(2000, 'o')).encrypted("pw"));
        zip.add(testing::ZipEntry::file("Velmora.exe", std::string(2500, 'v')).encrypted("pw"));
        zip.add(testing::ZipEntry::file("VLTools.exe", std::string(600, 't')).encrypted("pw"));
        zip.add(testing::ZipEntry::file("demodb.mdb", std::string(1000, 'd')).encrypted("pw"));
        zip.add(testing::ZipEntry::file("VLRemove.exe", std::string(100, 'r')).encrypted("pw"));
        h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
        h.fileSystem.makeFolders(kInstallDir);
    }

    void run() {
        TfmMain& form = h.start();
        form.FInstallDir = kInstallDir;
        form.onInstallStep = [this](const std::string& step) { steps.push_back(step); };
        form.pcSetup.setActivePage(form.tsInstallFiles);
        h.application.runHandler([&form] { form.RunInstallation(); });
    }

    // The log line that follows `line`; empty when `line` is not there or is the last.
    std::string after(const std::string& line) const {
        const auto at = std::find(steps.begin(), steps.end(), line);
        return at == steps.end() || at + 1 == steps.end() ? std::string() : *(at + 1);
    }

    testing::WizardHarness h;
    std::vector<std::string> steps;
};

TEST(LastSteps, AWholeRunEntersTheProductInWindowsListRightAfterItsRecordAndLeavesNoMark) {
    LastSteps s;
    s.h.registry.setValue(kRecordKey, "InstallationIncomplete", {reg_type::kDword, {}, 1});  // an earlier run's
    s.run();

    const fakes::FakeRegistry::Key* entry = s.h.registry.key(kEntryKey);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->values.at("INSTALLLOCATION").text, kInstallDir);
    EXPECT_EQ(entry->values.at("DISPLAYICON").text, in("Velmora.exe"));
    EXPECT_EQ(entry->values.at("UNINSTALLSTRING").text, "\"C:\\windows\\VLRemove.exe\"");
    // What this run wrote, each file once: 2500 + 600 + 1000 + 100, and the database copied from
    // demodb.mdb (1000): 5200 bytes, 6 KB.
    EXPECT_EQ(entry->values.at("ESTIMATEDSIZE").number, 6u);
    EXPECT_EQ(s.after("installation record: written"), std::string("Uninstall key ") + kEntryKey + ": written");
    EXPECT_EQ(s.after(std::string("Uninstall key ") + kEntryKey + ": written"), "install run: everything installed");
    EXPECT_EQ(s.h.registry.key(kRecordKey)->values.count("INSTALLATIONINCOMPLETE"), 0u);
    EXPECT_TRUE(s.h.form->installOutcome().notDone.empty());
}

// Each shortfall is logged and counted; the record is marked whenever the tally is not empty,
// and a mark that cannot be written or removed counts against the record.
TEST(LastSteps, WhatTheLastStepsLeaveOutIsLoggedCountedAndMarked) {
    const std::string entryHead = std::string("Uninstall key ") + kEntryKey + ": ";
    struct Case {
        const char* what;
        std::function<void(testing::WizardHarness&)> inject;
        std::vector<std::string> lines;  // logged after "installation record: ...", in order
        bool uninstallEntryIncomplete;
        bool recordIncomplete;
        bool marked;
    };
    const Case cases[] = {
        {"a file cannot be installed",
         [](testing::WizardHarness& h) { h.fileSystem.makeFolders(in("VLTools.exe")); },
         {entryHead + "written", "installation record: marked incomplete (InstallationIncomplete)"},
         false,
         false,
         true},
        {"no Windows folder: the entry has no command to remove the product",
         [](testing::WizardHarness& h) {
             auto& folders = h.systemInfo.lists.folders;
             folders.erase(std::remove(folders.begin(), folders.end(), "Windows=C:\\windows"), folders.end());
         },
         {entryHead + "incomplete: UninstallString not written: the host did not report the folder Windows",
          "installation record: marked incomplete (InstallationIncomplete)"},
         true,
         false,
         true},
        {"the entry's first value cannot be written (after the record's eight)",
         [](testing::WizardHarness& h) { h.registry.failWritesFrom = 9; },
         {entryHead + "incomplete: cannot write DisplayName: Access is denied. (error 5)",
          "installation record: cannot mark it incomplete: Access is denied. (error 5)"},
         true,
         true,
         false},
        {"the earlier mark cannot be removed (after the record's eight values and the entry's nine)",
         [](testing::WizardHarness& h) {
             h.registry.setValue(kRecordKey, "InstallationIncomplete", {reg_type::kDword, {}, 1});
             h.registry.failWritesFrom = 18;
         },
         {entryHead + "written",
          "installation record: cannot remove its mark InstallationIncomplete: Access is denied. (error 5)"},
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LastSteps s;
        c.inject(s.h);
        s.run();
        const auto record = std::find_if(s.steps.begin(), s.steps.end(), [](const std::string& line) {
            return line.rfind("installation record: ", 0) == 0;
        });
        ASSERT_NE(record, s.steps.end());
        const std::vector<std::string> logged(record + 1, std::min(record + 1 + c.lines.size(), s.steps.end()));
        EXPECT_EQ(logged, c.lines);
        const install::InstallTally& tally = s.h.form->installOutcome().notDone;
        EXPECT_EQ(tally.uninstallEntryIncomplete, c.uninstallEntryIncomplete);
        EXPECT_EQ(tally.recordIncomplete, c.recordIncomplete);
        EXPECT_FALSE(tally.empty());
        EXPECT_EQ(s.h.registry.key(kRecordKey)->values.count("INSTALLATIONINCOMPLETE"), c.marked ? 1u : 0u);
    }
}

}  // namespace
}  // namespace velmora
