// Unattended installs on the in-memory machine and the fakes: every road ends in its exit code,
// through the handlers a user's clicks run, with a log of pages, message boxes and the outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/error.h"
#include "common/exit_codes.h"
#include "common/product.h"
#include "install/install_tally.h"
#include "support/unattended_bench.h"
#include "support/wizard_harness.h"
#include "ui/user_actions.h"

namespace velmora::unattended {
namespace {

using testing::silent;
using testing::UnattendedBench;

TEST(UnattendedInstall, ANewInstallationWithEveryOptionCompletes) {
    Switches s = silent();
    s.tasks = Tasks{true, true, false};
    s.scope = Scope::CurrentUser;
    s.therapist = "Dr Ann Lee";
    s.runProduct = true;
    UnattendedBench b(s);
    b.h.addMinimalArchive();
    EXPECT_EQ(b.run(), kExitCompleted);
    TfmMain& form = *b.h.form;
    EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete);
    EXPECT_EQ(form.laSetupCompleteTitle.caption(), "Installation Complete");
    EXPECT_TRUE(form.rbCurrentUser.checked());
    EXPECT_FALSE(form.cbDemoData.checked());
    EXPECT_TRUE(b.h.driver.closed());
    ASSERT_FALSE(b.h.launcher.starts.empty());
    EXPECT_EQ(b.h.launcher.starts.back().fileName, "C:\\Program Files\\Velmora\\Velmora.exe");
    EXPECT_EQ(form.DBEdit1.text(), "Dr Ann Lee");
    for (const char* page : {"page tsIntro", "page tsLicenseAgreement", "page tsInstallDir", "page tsInstallFiles",
                             "page tsTherapist", "page tsSetupComplete"})
        EXPECT_TRUE(b.logged(page)) << page;
    for (const std::string& line : b.lines) EXPECT_EQ(line.find("pw"), std::string::npos) << line;
    EXPECT_TRUE(
        b.logged("outcome \"Installation Complete\" \"Velmora version 2.0.1.023 has successfully been "
                 "installed on your system.\""));
    // One line per link and per registration, each with what became of it.
    for (const char* line :
         {"step link C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\VLNotivo.lnk: made",
          "step registration crystl32.ocx: regsvr32 exit code 0",
          "step registration esendexsdk2.dll: regsvr32 exit code 0"})
        EXPECT_TRUE(b.logged(line)) << line;
}

// A reinstallation into a folder that holds a clinic's database: the run's database is the
// template, the clinic's is kept beside it, and the completion page says where.
TEST(UnattendedInstall, AReinstallationOverAClinicsDatabaseSaysWhereItWasKept) {
    UnattendedBench b(silent());
    b.h.addMinimalArchive();
    const std::string folder = "C:\\Program Files\\Velmora";
    b.h.fileSystem.writeFile(folder + "\\demodb.mdb", "DEMO");  // "Install Demo Data" is checked
    b.h.fileSystem.writeFile(folder + "\\vl_data.mdb", "the clinic's records");
    // The log is forced to the disk once, right after it names the backup, before the swap.
    std::vector<std::string> lastLinesForced;
    b.prepare = [&](TfmMain& form) {
        form.onInstallStepsMustLast = [&] { lastLinesForced.push_back(b.lines.back()); };
    };
    EXPECT_EQ(b.run(), kExitCompleted);
    const std::string backup = folder + "\\vl_data.2026-12-16_0930.mdb";
    EXPECT_EQ(lastLinesForced, std::vector<std::string>{"step database: about to keep the existing vl_data.mdb as " +
                                                        backup + ", and put the new copy in its place"});
    EXPECT_EQ(b.h.fileSystem.readFile(backup), "the clinic's records");
    EXPECT_EQ(b.h.fileSystem.readFile(folder + "\\vl_data.mdb"), "DEMO");
    TfmMain& form = *b.h.form;
    EXPECT_EQ(form.laSetupCompleteTitle.caption(), "Installation Complete");
    EXPECT_EQ(form.laSetupCompleteDetails.caption(),
              std::string(product::kCompletionDetails) + "\r\nThe existing database was kept as " + backup + ".");
    EXPECT_TRUE(b.logged("step database: existing vl_data.mdb backed up as " + backup));
    EXPECT_TRUE(b.logged("outcome \"Installation Complete\" \"" + std::string(product::kCompletionDetails) +
                         "\\r\\nThe existing database was kept as " + backup + ".\""));
    EXPECT_TRUE(b.h.driver.dialogs().empty());
}

// The clinic's database held open by its program through a reinstallation: the new database
// cannot go in, the name given for the therapist is not stored in the clinic's, and the run ends
// with the code of an installation that is not whole.
TEST(UnattendedInstall, AClinicsDatabaseThatCannotBeSwappedTakesNoNameAndTheRunEndsIncomplete) {
    Switches s = silent();
    s.therapist = "Dr New Name";
    UnattendedBench b(s);
    b.h.addMinimalArchive();
    const std::string database = testing::DriveFolderEngine::kDefaultDatabase;
    b.h.fileSystem.writeFile(database, "the clinic's records");
    b.h.fileSystem.heldSharingReadWrite.push_back(database);
    const std::string clinicFile = b.h.databaseEngine.realPath(database);
    std::filesystem::remove(testing::pathFromUtf8(clinicFile));
    testing::makeTherapistDatabase(clinicFile, {"Dr Original Clinic"});

    EXPECT_EQ(b.run(), kExitPartlyInstalled);
    TfmMain& form = *b.h.form;
    EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete);
    EXPECT_TRUE(b.logged("therapist not stored: " + form.laTherapistNotStored.caption()));
    EXPECT_TRUE(b.logged("step install run: not installed: the database"));
    testing::TestConnection clinic(clinicFile);
    EXPECT_EQ(clinic.scalar("SELECT Therapist_Name || '|' || Clinic_Id || '|' || Record_Type FROM Therapists"),
              "Dr Original Clinic|7|X");
    EXPECT_EQ(b.h.fileSystem.readFile(database), "the clinic's records");
}

// The temp folder holds only the extracted manifest, which the cleanup deletes at the completion
// page whatever attribute byte the archive stored: a Unix zipper stores none, and a file without
// any bit would list as "normal" on Windows, which the cleanup leaves, and the folder with it.
TEST(UnattendedInstall, TheTempFolderIsGoneAtTheCompletionPageWhateverBitsTheArchiveStores) {
    struct Case {
        const char* what;
        std::function<testing::ZipEntry(testing::ZipEntry)> stored;
    };
    const Case cases[] = {
        {"made on Unix: no DOS bit", [](testing::ZipEntry e) { return e.madeOnUnix(); }},
        {"attribute byte 0", [](testing::ZipEntry e) { return e.withAttributes(0); }},
        {"only the normal bit", [](testing::ZipEntry e) { return e.withAttributes(file_attr::kNormal); }},
        {"the archive bit", [](testing::ZipEntry e) { return e.withAttributes(file_attr::kArchive); }},
        {"hidden", [](testing::ZipEntry e) { return e.withAttributes(file_attr::kHidden); }},
    };
    for (const Case& c : cases) {
        UnattendedBench b(silent());
        testing::ZipWriter zip;
        zip.add(c.stored(testing::ZipEntry::file("MainProgramList.txt", "\tVelmora.exe; *.mdb\r\n").encrypted("pw")))
            .add(c.stored(testing::ZipEntry::file("Velmora.exe", "program").encrypted("pw")))
            .add(c.stored(testing::ZipEntry::file("demodb.mdb", "DEMO").encrypted("pw")))
            .add(c.stored(testing::ZipEntry::file("blankdb.mdb", "BLANK").encrypted("pw")));
        b.h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
        EXPECT_EQ(b.run(), kExitCompleted) << c.what;
        TfmMain& form = *b.h.form;
        EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete) << c.what;
        EXPECT_EQ(b.h.fileSystem.readFile("C:\\Program Files\\Velmora\\Velmora.exe"), "program") << c.what;
        EXPECT_FALSE(b.h.fileSystem.exists("C:\\Program Files\\Velmora\\temp")) << c.what;
    }
}

// A run that goes on to its end with parts missing: the completion page keeps its title and adds
// one sentence saying what could not be installed and where the log is, and the unattended run
// ends with its own code, so that a deployment tool does not count the machine as done.
TEST(UnattendedInstall, WhatTheRunLeftUndoneIsToldOnTheCompletionPageAndByTheExitCode) {
    const std::string log = "C:\\users\\tester\\Temp\\Velmora Setup Log 2026-12-16 #001.txt";
    struct Case {
        const char* what;
        bool damagedEntries;  // Velmora.exe under another password, VLTools.exe with a wrong CRC
        std::function<void(testing::WizardHarness&)> inject;
        std::string logPath;  // the log the program opened; empty when it could open none
        install::InstallTally expected;
        std::string sentence;  // the line added to the completion details; empty for none
    };
    bool diskFull = false;
    const Case cases[] = {
        {"a good run", false, [](testing::WizardHarness&) {}, log, {}, ""},
        {"entries with bad data",
         true,
         [](testing::WizardHarness&) {},
         log,
         {2, 0, 0, false, false},
         "2 files could not be installed; see the log \"" + log + "\"."},
        {"the disk fills as Velmora.exe is written",
         false,
         [&diskFull](testing::WizardHarness& h) {
             h.fileSystem.writeFault = [&diskFull](const std::string& target, std::uint64_t) -> OsError {
                 if (target.find("Velmora.exe") != std::string::npos) diskFull = true;
                 return diskFull ? os_error::kDiskFull : os_error::kSuccess;
             };
         },
         log,
         {5, 0, 0, true, false},
         "5 files and the database could not be installed; see the log \"" + log + "\"."},
        {"no Windows folder reported: VLRemove.exe, the group's link to it and the entry's command",
         false,
         [](testing::WizardHarness& h) {
             auto& folders = h.systemInfo.lists.folders;
             folders.erase(std::remove(folders.begin(), folders.end(), "Windows=C:\\windows"), folders.end());
         },
         log,
         {1, 1, 0, false, false, true},
         "1 file, 1 link and the uninstall entry could not be installed; see the log \"" + log + "\"."},
        {"a link cannot be saved",
         false,
         [](testing::WizardHarness& h) {
             h.shellLinks.accept = [](const ShellLink& link) {
                 return link.linkPath.find("VLNotivo") == std::string::npos;
             };
         },
         log,
         {0, 1, 0, false, false},
         "1 link could not be installed; see the log \"" + log + "\"."},
        {"one registration fails, the other cannot start, and no log could be created",
         false,
         [](testing::WizardHarness& h) {
             h.launcher.onStart = [](const LaunchRequest& request) -> OsResult<std::uint32_t> {
                 if (request.parameters.find("crystl32") != std::string::npos) return 5u;
                 return osFailure(os_error::kFileNotFound);
             };
         },
         "",
         {0, 0, 2, false, false},
         "2 components could not be installed."},
        {"the record's third value cannot be written, nor anything after it",
         false,
         [](testing::WizardHarness& h) { h.registry.failWritesFrom = 3; },
         log,
         {0, 0, 0, false, true, true},
         "The installation record and the uninstall entry could not be installed; see the log \"" + log + "\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        diskFull = false;
        UnattendedBench b(silent());
        testing::ZipWriter zip;
        zip.add(testing::ZipEntry::file("MainProgramList.txt",
                                        "\tVelmora.exe; VLTools.exe; *.mdb; Docs\\\r\n"
                                        "<Windows>\tVLRemove.exe\r\n")
                    .encrypted("pw"))
            .add(testing::ZipEntry::file("Velmora.exe", "program")
                     .deflated()
                     .encrypted(c.damagedEntries ? "other" : "pw"))
            .add(c.damagedEntries ? testing::ZipEntry::file("VLTools.exe", "tools").encrypted("pw").lyingCrc(0x1234)
                                  : testing::ZipEntry::file("VLTools.exe", "tools").encrypted("pw"))
            .add(testing::ZipEntry::file("demodb.mdb", "DEMO").encrypted("pw"))
            .add(testing::ZipEntry::file("blankdb.mdb", "BLANK").encrypted("pw"))
            .add(testing::ZipEntry::folder("Docs/"))  // selected, but no file: never counted
            .add(testing::ZipEntry::file("VLRemove.exe", "remover").encrypted("pw"));
        b.h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
        b.h.services->logPath = c.logPath;
        c.inject(b.h);

        const int exitCode = b.run();

        TfmMain& form = *b.h.form;
        EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete);
        EXPECT_TRUE(b.h.driver.dialogs().empty()) << "the run neither stops nor asks";
        EXPECT_EQ(form.installOutcome().notDone, c.expected)
            << install::describeMissingParts(form.installOutcome().notDone);
        EXPECT_EQ(exitCode, c.expected.empty() ? kExitCompleted : kExitPartlyInstalled);
        EXPECT_EQ(form.laSetupCompleteTitle.caption(), "Installation Complete");
        const std::string details = std::string(product::kCompletionDetails) +
                                    (c.sentence.empty() ? "" : "\r\n" + c.sentence);
        EXPECT_EQ(form.laSetupCompleteDetails.caption(), details);
        const std::string summary = c.expected.empty() ? "step install run: everything installed"
                                                       : "step install run: not installed: " +
                                                             install::describeMissingParts(c.expected);
        EXPECT_TRUE(b.logged(summary)) << summary;
    }
}

// The therapist steps on the database the harness keeps for the default install directory,
// whatever directory the connection names: the real folder that stands in for the drives cannot
// hold paths this deep on every host (the Windows C runtime's listing stops at MAX_PATH).
class DefaultDatabaseEngine : public db::DatabaseEngine {
public:
    explicit DefaultDatabaseEngine(testing::DriveFolderEngine& drives) : drives_(drives) {}
    std::unique_ptr<db::DatabaseSession> connect(const std::string&, db::ConnectMode mode) override {
        return drives_.connect("Data Source=" + db::quoteConnectionValue(testing::DriveFolderEngine::kDefaultDatabase),
                               mode);
    }

private:
    testing::DriveFolderEngine& drives_;
};

// An install directory of exactly `length` characters below C:\Clinic Data.
std::string deepFolder(std::size_t length) {
    std::string folder = "C:\\Clinic Data";
    while (folder.size() + 1 + 50 < length)
        folder += "\\" + std::string(50, static_cast<char>('a' + folder.size() % 26));
    return folder + "\\" + std::string(length - folder.size() - 1, 'z');
}

// An install directory as deep as Windows allows: the files and the database install whatever
// their depth (the staged copy and the backup deeper still); a link or registration whose path the
// shell cannot take (260 characters or more) is not made and counted; a directory too deep to be
// the current directory (over 258) ends the run where the registration makes it current again,
// as its "I/O error" does, before the record.
TEST(UnattendedInstall, ADeepInstallDirectoryInstallsWhatWindowsAllowsAndCountsWhatTheShellCannotReach) {
    struct Case {
        std::size_t length;
        bool clinicDatabase;  // a vl_data.mdb is there before
        install::InstallTally expected;
        int exitCode;
    };
    const Case cases[] = {
        // The links to the two guides (264 and 270 characters) only.
        {240, true, {0, 2, 0, false, false}, kExitPartlyInstalled},
        // The folder itself needs the long form to be made; every link into it and both components
        // are beyond the shell.
        {250, false, {0, 8, 2, false, false}, kExitPartlyInstalled},
        // The same, and the run ends before it could count them (its links and registrations are
        // logged one by one).
        {259, false, {}, kExitStuck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Switches s = silent();
        const std::string folder = deepFolder(c.length);
        ASSERT_EQ(folder.size(), c.length);
        s.installDir = folder;
        UnattendedBench b(s);
        DefaultDatabaseEngine database(b.h.databaseEngine);
        b.h.useDatabaseEngine(database);
        b.h.addMinimalArchive();
        if (c.clinicDatabase) b.h.fileSystem.writeFile(folder + "\\vl_data.mdb", "the clinic's records");

        EXPECT_EQ(b.run(), c.exitCode);

        TfmMain& form = *b.h.form;
        EXPECT_EQ(b.h.fileSystem.readFile(folder + "\\demodb.mdb"), "DEMO");
        EXPECT_EQ(b.h.fileSystem.readFile(folder + "\\vl_data.mdb"), "DEMO");
        const std::string backup = folder + "\\vl_data.2026-12-16_0930.mdb";
        EXPECT_EQ(b.h.fileSystem.readFile(backup), c.clinicDatabase ? "the clinic's records" : "");
        EXPECT_EQ(form.installOutcome().notDone, c.expected)
            << install::describeMissingParts(form.installOutcome().notDone);
        for (const std::string& line : b.lines) {
            if (line.find("link ") != std::string::npos && line.find(": failed") != std::string::npos) {
                EXPECT_NE(line.find("The filename or extension is too long. (error 206)"), std::string::npos) << line;
            }
        }
        if (c.length >= 250) {
            const std::string line = "step registration crystl32.ocx: not started: its path is " +
                                     std::to_string(c.length + 13) +
                                     " characters long; regsvr32 loads a library only by a path of at most 259";
            EXPECT_TRUE(b.logged(line)) << line;
        }
        if (c.exitCode == kExitStuck) {
            EXPECT_TRUE(b.logged("message error \"Velmora 2006 Standard Edition Setup\" \"I/O error 206.\" -> OK"));
            EXPECT_EQ(b.h.registry.key("Software\\Velmora"), nullptr) << "the record is not written";
        } else {
            EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete);
            EXPECT_TRUE(b.logged("step installation record: written"));
        }
    }
}

// A run without a window has nobody to answer a box: /VERYSILENT alone answers the question with
// its default, as /SUPPRESSMSGBOXES does; a /SILENT run shows it (the scripted user answers No).
TEST(UnattendedInstall, ATypedMissingDirectoryIsCreatedWithTheDefaultAnswerOrRefused) {
    struct Case {
        std::vector<std::string> arguments;
        bool boxShown;
    };
    for (const Case& c : {Case{{"/VERYSILENT", "/DIR=C:\\Apps\\Velmora"}, false},
                          Case{{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/DIR=C:\\Apps\\Velmora"}, false},
                          Case{{"/SILENT", "/DIR=C:\\Apps\\Velmora"}, true}}) {
        const TextResult<Switches> parsed = parseSwitches(c.arguments);
        ASSERT_TRUE(parsed) << parsed.failure();
        UnattendedBench b(*parsed);
        b.h.addMinimalArchive();
        // With Yes the run goes on; the in-memory machine holds no practice database there, so it stops on the
        // therapist page.
        EXPECT_EQ(b.run(), kExitStuck) << c.arguments[0];
        EXPECT_EQ(b.h.driver.dialogs().size(), c.boxShown ? 1u : 0u) << c.arguments[0];
        EXPECT_EQ(b.h.fileSystem.isDirectory("C:\\Apps\\Velmora"), !c.boxShown);
        EXPECT_EQ(b.logged("page tsInstallFiles"), !c.boxShown);
        EXPECT_EQ(b.logged("stopped on tsInstallDir: the install directory was not accepted"), c.boxShown);
        const std::string answer = c.boxShown ? "No" : "Yes";
        EXPECT_TRUE(b.logged("message confirmation \"Confirm\" \"Directory does not exist. Create it?\" -> " + answer));
    }
}

TEST(UnattendedInstall, UpdateRecordsEndWithTheirOwnCodes) {
    struct Case {
        std::uint32_t build;
        int exitCode;
        const char* outcome;  // the completion page's texts as logged; none on the update page
    };
    for (const Case& c :
         {Case{23, kExitNothingToUpdate,
               "outcome \"Nothing to Update\" \"Your installed version and Setup version are the same.\""},
          Case{100, kExitNothingToUpdate,
               "outcome \"Nothing to Update\" \"Your installed version is more up to date then the Setup version.\""},
          Case{5, kExitUpdatePage, nullptr}}) {
        UnattendedBench b(silent());
        auto& key = b.h.registry.ensureKey("Software\\Velmora");
        key.values["INSTALLDIR"] = {reg_type::kString, "C:\\Program Files\\Velmora", 0};
        key.values["MAJORVERSION"] = {reg_type::kDword, {}, 2};
        key.values["MINORVERSION"] = {reg_type::kDword, {}, 0};
        key.values["RELEASENUMBER"] = {reg_type::kDword, {}, 1};
        key.values["BUILDNUMBER"] = {reg_type::kDword, {}, c.build};
        EXPECT_EQ(b.run(), c.exitCode) << c.build;
        const auto outcomes = std::count_if(b.lines.begin(), b.lines.end(),
                                            [](const std::string& line) { return line.rfind("outcome ", 0) == 0; });
        EXPECT_EQ(outcomes, c.outcome ? 1 : 0) << c.build;
        if (c.outcome) {
            EXPECT_TRUE(b.logged(c.outcome)) << c.build;
        }
    }
}

TEST(UnattendedInstall, FatalErrorsAndFailuresEndTheRunWithTheirCodes) {
    {  // no archive: the install run stops on the file page
        UnattendedBench b(silent());
        EXPECT_EQ(b.run(), kExitStuck);
        EXPECT_TRUE(
            b.logged("message error \"Velmora 2006 Standard Edition Setup\" \"Archive does not exist - "
                     "Filename is blank.\" -> OK"));
    }
    {  // a manifest folder whose parent is missing ends the program at once
        UnattendedBench b(silent());
        testing::ZipWriter zip;
        zip.add(testing::ZipEntry::file("MainProgramList.txt", "\\A\\B\ta.txt\r\n").encrypted("pw"));
        b.h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
        EXPECT_EQ(b.run(), kExitFatal);
        EXPECT_TRUE(
            b.logged("message error \"Error\" \"Setup Program Experienced Problems Creating Installation "
                     "Folders\" -> OK"));
    }
}

// An archive whose directory is damaged is not opened when the window is created: the log names
// why, and the run then stops as without an archive, rather than installing fewer files.
TEST(UnattendedInstall, ADamagedArchiveDirectoryIsLoggedWithItsReasonAndTheRunStops) {
    UnattendedBench b(silent());
    testing::ZipLayout layout;
    std::string archive = testing::ZipWriter()
                              .add(testing::ZipEntry::file("MainProgramList.txt", "\tVelmora.exe\r\n").encrypted("pw"))
                              .add(testing::ZipEntry::file("Velmora.exe", "program").encrypted("pw"))
                              .bytes(&layout);
    testing::flipByte(archive, layout.entries.back().centralHeaderOffset);
    b.h.fileSystem.writeFile("C:\\Dist\\Setup.zip", archive);
    EXPECT_EQ(b.run(), kExitStuck);
    EXPECT_TRUE(
        b.logged("message error \"Velmora 2006 Standard Edition Setup\" \"The file C:\\Dist\\Setup.zip is not a "
                 "ZIP archive that can be read: its central directory is damaged: record 2 has no central "
                 "header signature (its end record counts 2 entries)\" -> OK"));
    EXPECT_TRUE(
        b.logged("message error \"Velmora 2006 Standard Edition Setup\" \"Archive does not exist - "
                 "Filename is blank.\" -> OK"));
    EXPECT_FALSE(b.h.fileSystem.exists("C:\\Program Files\\Velmora\\Velmora.exe"));
}

// A box the run cannot type into stops it with a log line and its exit code, never in a crash
// without one.
TEST(UnattendedInstall, ABoxThatCannotBeTypedIntoStopsTheRunWithALogLine) {
    struct Case {
        const char* box;
        ui::Control& (*control)(TfmMain&);
        const char* logLine;
        const char* stopLine;
    };
    const Case cases[] = {
        {"edInstallDir", [](TfmMain& form) -> ui::Control& { return form.edInstallDir; },
         "cannot type into edInstallDir: control edInstallDir cannot be typed into now",
         "stopped on tsInstallDir: the install directory cannot be typed"},
        {"DBEdit1", [](TfmMain& form) -> ui::Control& { return form.DBEdit1; },
         "cannot type into DBEdit1: control DBEdit1 cannot be typed into now",
         "stopped on tsTherapist: the therapist's name cannot be typed"},
    };
    for (const Case& c : cases) {
        Switches s = silent();
        s.installDir = "C:\\Program Files\\Velmora";
        s.therapist = "Dr Ann Lee";
        UnattendedBench b(s);
        b.h.addMinimalArchive();
        b.prepare = [&c](TfmMain& form) { c.control(form).setEnabled(false); };
        EXPECT_EQ(b.run(), kExitStuck) << c.box;
        EXPECT_TRUE(b.logged(c.logLine)) << c.box;
        EXPECT_TRUE(b.logged(c.stopLine)) << c.box;
    }
}

TEST(UnattendedInstall, CancelDuringTheInstallRunEndsAsCancelled) {
    UnattendedBench b(silent());
    b.h.addMinimalArchive();
    // The user clicks Cancel in the shown window while the run lets messages through.
    b.h.driver.whenMessagesRun([&b] { b.h.driver.click("btCancel"); });
    EXPECT_EQ(b.run(), kExitCancelled);
}

}  // namespace
}  // namespace velmora::unattended
