// The install run on the in-memory machine and the fakes: extraction by the manifest, the
// progress plan, the product database, the order of the later steps, and the ways the run stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "install/install_run.h"
#include "install/overwrite.h"
#include "support/wizard_harness.h"
#include "support/zip_writer.h"
#include "unit/install/install_bench.h"

namespace velmora {
namespace {

using namespace testing::install_bench;
using testing::WizardHarness;
using testing::ZipEntry;
using testing::ZipWriter;

TEST(InstallRun, ExtractsByTheManifestAndEndsWithTheDatabase) {
    const std::string manifest =
        "\tVelmora.exe; VLTools.exe;*.mdb\r\n"
        " \\Reports \t*.rpt\r\n"
        "<Windows>\tVLRemove.exe\r\n"
        "\tcrystl32.ocx\r\n";
    InstallBench bench(
        setupArchive(manifest, {ZipEntry::file("Program/Velmora.exe", "new program").deflated().encrypted(kPassword),
                                ZipEntry::file("Program/VLTools.exe", "tools").encrypted(kPassword),
                                ZipEntry::file("Data/demodb.mdb", "DEMO").encrypted(kPassword),
                                ZipEntry::file("Data/blankdb.mdb", "BLANK").encrypted(kPassword),
                                ZipEntry::file("Reports/Invoice.rpt", "report").deflated().encrypted(kPassword),
                                ZipEntry::file("Windows/VLRemove.exe", "remover").encrypted(kPassword),
                                ZipEntry::file("crystl32.ocx", "ocx").encrypted(kPassword),
                                ZipEntry::file("Extras/readme.txt", "not listed").encrypted(kPassword)}));
    // An earlier installation's program: replaced without a question.
    bench.h.fileSystem.writeFile(in("Velmora.exe"), "old program");

    bench.run();

    auto& fs = bench.h.fileSystem;
    EXPECT_TRUE(bench.h.driver.dialogs().empty());
    for (const auto& [path, content] :
         std::vector<std::pair<std::string, std::string>>{{in("Velmora.exe"), "new program"},
                                                          {in("VLTools.exe"), "tools"},
                                                          {in("demodb.mdb"), "DEMO"},
                                                          {in("blankdb.mdb"), "BLANK"},
                                                          {in("vl_data.mdb"), "DEMO"},
                                                          {in("Reports\\Invoice.rpt"), "report"},
                                                          {"C:\\windows\\VLRemove.exe", "remover"},
                                                          {in("crystl32.ocx"), "ocx"},
                                                          {kManifestCopy, manifest}}) {
        EXPECT_TRUE(fs.isFile(path)) << path;
        EXPECT_EQ(fs.readFile(path), content) << path;
    }
    EXPECT_FALSE(fs.exists(in("readme.txt")));
    EXPECT_FALSE(fs.exists(in("Program")));  // archive folders are not recreated
    EXPECT_EQ(bench.form->pbOverall.max(), 8);
    EXPECT_EQ(bench.form->pbOverall.position(), 7);
    EXPECT_EQ(bench.form->laCurrentProcess.caption(), "Registering Components...");
    EXPECT_TRUE(bench.recordWritten());
}

TEST(InstallRun, ProgressPlanCountsEveryLineButMovesOnlyOnTabs) {
    struct Case {
        const char* what;
        std::string manifest;
        int max;
        int position;
    };
    std::string tenWithTabs;
    for (int i = 0; i < 10; ++i) tenWithTabs += "\t\r\n";  // empty mask: nothing extracted, bar moves
    std::string twoEmpty;
    for (int i = 0; i < 10; ++i) twoEmpty += (i == 3 || i == 7) ? "\r\n" : "\tnothing-matches.xyz\r\n";
    for (const Case& c : {Case{"10 lines, all with a tab", tenWithTabs, 14, 13},
                          Case{"10 lines, 2 of them empty", twoEmpty, 14, 11}, Case{"empty manifest", "", 4, 3}}) {
        InstallBench bench(setupArchive(c.manifest, {ZipEntry::file("Velmora.exe", "program")}));
        bench.run();
        EXPECT_TRUE(bench.h.driver.dialogs().empty()) << c.what;
        EXPECT_EQ(bench.form->pbOverall.max(), c.max) << c.what;
        EXPECT_EQ(bench.form->pbOverall.position(), c.position) << c.what;
        EXPECT_FALSE(bench.h.fileSystem.exists(in("Velmora.exe"))) << c.what;
        EXPECT_TRUE(bench.recordWritten()) << c.what;
    }
}

TEST(InstallRun, DatabaseComesFromTheChosenTemplateAndKeepsAnOldOneAsABackup) {
    struct Case {
        bool demoData;
        std::optional<std::string> existing;
        std::string expected;
    };
    for (const Case& c : {Case{true, std::nullopt, "DEMO"}, Case{true, "OLD", "DEMO"},
                          Case{false, std::nullopt, "BLANK"}, Case{false, "OLD", "BLANK"}}) {
        const std::string what = std::string(c.demoData ? "demo" : "blank") + (c.existing ? ", replacing" : "");
        InstallBench bench(setupArchive(
            "\t*.mdb\r\n", {ZipEntry::file("demodb.mdb", "DEMO"), ZipEntry::file("blankdb.mdb", "BLANK")}));
        bench.form->cbDemoData.setChecked(c.demoData);
        if (c.existing) bench.h.fileSystem.writeFile(in("vl_data.mdb"), *c.existing);
        std::vector<std::string> steps;
        bench.form->onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };
        bench.run();
        EXPECT_EQ(bench.h.fileSystem.readFile(in("vl_data.mdb")), c.expected) << what;
        // The clock stands at 2026-12-16 09:30 local time.
        const std::string backup = in("vl_data.2026-12-16_0930.mdb");
        EXPECT_EQ(bench.h.fileSystem.readFile(backup), c.existing.value_or("")) << what;
        EXPECT_EQ(bench.h.fileSystem.exists(backup), c.existing.has_value()) << what;
        const auto noted = [&steps](const std::string& step) {
            return std::find(steps.begin(), steps.end(), step) != steps.end();
        };
        EXPECT_EQ(noted("database: existing vl_data.mdb backed up as " + backup), c.existing.has_value()) << what;
        EXPECT_TRUE(
            noted(std::string("database: vl_data.mdb from ") + (c.demoData ? "demodb" : "blankdb") + ".mdb: copied"))
            << what;
        EXPECT_EQ(bench.h.fileSystem.readFile(in("demodb.mdb")), "DEMO") << what;  // templates stay
        EXPECT_EQ(bench.h.fileSystem.readFile(in("blankdb.mdb")), "BLANK") << what;
    }
}

// Without a reported Windows folder a <Windows> line would extract into the current folder or a
// drive's root: it is passed over, the log says why, and every other line is installed.
TEST(InstallRun, AWindowsLineWithoutAReportedWindowsFolderInstallsNothing) {
    InstallBench bench(
        setupArchive("\tVelmora.exe\r\n<Windows>\tVLRemove.exe\r\n",
                     {ZipEntry::file("Velmora.exe", "program"), ZipEntry::file("VLRemove.exe", "remover")}));
    bench.form->FWindowsDir.clear();
    std::vector<std::string> steps;
    bench.form->onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };
    bench.run();

    auto& fs = bench.h.fileSystem;
    EXPECT_TRUE(bench.h.driver.dialogs().empty());
    EXPECT_EQ(fs.readFile(in("Velmora.exe")), "program");
    for (const std::string& key : fs.allPaths()) EXPECT_EQ(key.find("VLREMOVE.EXE"), std::string::npos) << key;
    EXPECT_NE(
        std::find(steps.begin(), steps.end(),
                  "manifest line 2: <Windows> not installed (1 file): the host did not report the folder Windows"),
        steps.end());
    EXPECT_EQ(bench.form->pbOverall.position(), 5);  // the line still counts as done
    EXPECT_TRUE(bench.recordWritten());
    EXPECT_EQ(bench.form->installOutcome().notDone.filesNotInstalled, 1);
}

// No box and no stop, but counted: the installation has no practice database.
TEST(InstallRun, MissingTemplateIsPassedOverSilently) {
    InstallBench bench(setupArchive("\tVelmora.exe\r\n", {ZipEntry::file("Velmora.exe", "program")}));
    bench.run();
    EXPECT_TRUE(bench.h.driver.dialogs().empty());
    EXPECT_FALSE(bench.h.fileSystem.exists(in("vl_data.mdb")));
    EXPECT_TRUE(bench.recordWritten());
    EXPECT_TRUE(bench.form->installOutcome().notDone.databaseNotCopied);
}

// Links while the links caption shows, registration after every link and before the record.
TEST(InstallRun, LaterStepsRunInOrderWithTheirCaptionsAndProgress) {
    InstallBench bench(setupArchive("\tVelmora.exe\r\nno tab\r\n", {ZipEntry::file("Velmora.exe", "program")}));
    struct Event {
        std::string what;
        std::string caption;
        int position;
        bool recordWritten;
    };
    std::vector<Event> events;
    auto observe = [&](std::string what) {
        events.push_back({std::move(what), bench.form->laCurrentProcess.caption(), bench.form->pbOverall.position(),
                          bench.recordWritten()});
    };
    bench.h.shellLinks.accept = [&](const ShellLink& link) {
        observe("link " + link.linkPath);
        return true;
    };
    bench.h.launcher.onStart = [&](const LaunchRequest& request) {
        observe("start " + request.fileName);
        return 0u;
    };

    bench.run();

    // One manifest line with a tab: the bar stands at 2 during the links before the group,
    // 3 during the group, 4 from the registration on.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().what.rfind("link ", 0), 0u) << "the start-up link comes first";
    EXPECT_EQ(events.front().position, 2);
    std::size_t starts = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        EXPECT_FALSE(e.recordWritten) << e.what;
        if (e.what.rfind("link ", 0) == 0) {
            EXPECT_EQ(starts, 0u) << e.what << ": a link after a registration";
            EXPECT_EQ(e.caption, "Creating Start Menu & Desktop Links...") << e.what;
            EXPECT_GE(e.position, 2) << e.what;
            EXPECT_LE(e.position, 3) << e.what;
        } else {
            ++starts;
            EXPECT_EQ(e.caption, "Registering Components...") << e.what;
            EXPECT_EQ(e.position, 4) << e.what;
        }
    }
    EXPECT_EQ(starts, 2u);
    EXPECT_TRUE(bench.recordWritten());
    EXPECT_EQ(bench.form->pbOverall.position(), 4);
    EXPECT_EQ(bench.form->pbOverall.max(), 6);
}

// Seen from inside each write of a large entry (four 256 KiB blocks): the meter has moved on
// since the write before, and messages have run since, so the window repaints as it moves.
TEST(InstallRun, ItemMeterShowsOnTheMeterAndLetsMessagesRun) {
    InstallBench bench(
        setupArchive("\tVelmora.exe\r\n", {ZipEntry::file("Velmora.exe", std::string(1 << 20, 'v')).deflated()}));
    struct Seen {
        int blocks;
        int messageRuns;
    };
    std::vector<Seen> seen;
    bench.h.fileSystem.writeFault = [&](const std::string& target, std::uint64_t) {
        if (target == in("Velmora.exe"))
            seen.push_back({bench.form->AbMeter1.blocks(), bench.h.driver.processMessagesCalls()});
        return os_error::kSuccess;
    };
    bench.run();

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].blocks, 0);  // cleared as the entry starts
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i].blocks, seen[i - 1].blocks) << "write " << i;
        EXPECT_GT(seen[i].messageRuns, seen[i - 1].messageRuns) << "write " << i;
    }
    EXPECT_EQ(bench.form->AbMeter1.blocks(), 0);  // cleared again at its end
    EXPECT_EQ(bench.h.fileSystem.readFile(in("Velmora.exe")).size(), std::size_t{1} << 20);
}

TEST(InstallRun, OverwriteQuestionIsYesForAnExistingFileOnly) {
    struct Case {
        const char* path;
        bool confirmIn;
        bool confirmOut;
    };
    memory::MemoryFileSystem fs;
    fs.writeFile("C:\\Dir\\file.txt", "x", file_attr::kReadOnly);
    fs.makeFolders("C:\\Dir\\folder");
    for (const Case& c : {Case{"C:\\Dir\\file.txt", false, true}, Case{"C:\\Dir\\file.txt", true, true},
                          Case{"C:\\Dir\\missing.txt", false, false}, Case{"C:\\Dir\\missing.txt", true, true},
                          Case{"C:\\Dir\\folder", false, false}}) {
        std::string path = c.path;
        bool confirm = c.confirmIn;
        install::uzSetupConfirmOverwrite(fs, path, confirm);
        EXPECT_EQ(confirm, c.confirmOut) << c.path << " with " << c.confirmIn;
        EXPECT_EQ(path, c.path);
    }
}

TEST(InstallRun, TempFolderThatCannotBeMadeEndsTheProgram) {
    struct Case {
        const char* what;
        const char* installDir;
        bool tempIsAFile;
    };
    // Two ways to make the same step fail: the parent of temp does not exist, or the name temp is
    // already taken by a file.
    for (const Case& c : {Case{"install directory missing", "C:\\Missing\\Velmora", false},
                          Case{"temp is a file", kInstallDir, true}}) {
        InstallBench bench(setupArchive("\tVelmora.exe\r\n", {ZipEntry::file("Velmora.exe", "program")}));
        bench.form->FInstallDir = c.installDir;
        if (c.tempIsAFile) bench.h.fileSystem.writeFile(kTempDir, "not a folder");

        // Caught by hand and not with EXPECT_THROW, because the exit code inside the exception has
        // to be checked as well. Getting past the run without the exception counts as a failure.
        try {
            bench.run();
            ADD_FAILURE() << c.what << ": the program did not end";
        } catch (const ProgramEnded& ended) {
            EXPECT_EQ(ended.exitCode, kExitFatal) << c.what;
        }
        const auto& dialogs = bench.h.driver.dialogs();
        ASSERT_EQ(dialogs.size(), 1u) << c.what;
        EXPECT_EQ(dialogs[0].kind, DialogKind::Error) << c.what;
        EXPECT_EQ(dialogs[0].caption, product::kApplicationTitle) << c.what;
        EXPECT_EQ(dialogs[0].text, "The setup program encountered an error and will be closed.\r\nError Code 1032.")
            << c.what;
        EXPECT_FALSE(bench.h.fileSystem.exists(in("Velmora.exe"))) << c.what;
        EXPECT_FALSE(bench.anyLaterStep()) << c.what;
    }
}

TEST(InstallRun, NestedFolderWithoutItsParentEndsTheProgramAfterTheDialog) {
    InstallBench bench(setupArchive(
        "\tVelmora.exe\r\n\\A\\B\tb.txt\r\n\\A\ta.txt\r\n",
        {ZipEntry::file("Velmora.exe", "program"), ZipEntry::file("a.txt", "a"), ZipEntry::file("b.txt", "b")}));
    EXPECT_THROW(bench.run(), ProgramEnded);

    const auto& dialogs = bench.h.driver.dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, DialogKind::Error);
    EXPECT_EQ(dialogs[0].caption, "Error");
    EXPECT_EQ(dialogs[0].text, "Setup Program Experienced Problems Creating Installation Folders");
    auto& fs = bench.h.fileSystem;
    EXPECT_EQ(fs.readFile(in("Velmora.exe")), "program");  // what came before stays
    EXPECT_FALSE(fs.exists(in("A")));
    EXPECT_TRUE(fs.isFile(kManifestCopy));  // the temp folder stays
    EXPECT_FALSE(bench.anyLaterStep());
}

// A progress sink that only records: the run on its own, without a window or an application.
class RecordedProgress : public install::InstallProgress {
public:
    void showCurrentProcess(const std::string& caption) override { events.push_back("caption " + caption); }
    void resetOverall() override { events.push_back("bar reset"); }
    void setOverallSteps(int steps) override { events.push_back("bar steps " + std::to_string(steps)); }
    void advanceOverall() override { events.push_back("bar step"); }
    void showItemMeter(int) override {}
    void letMessagesRun() override {}
    void noteStep(const std::string& text) override { events.push_back("note " + text); }
    void noteStepDurably(const std::string& text) override { events.push_back("note to the disk " + text); }
    std::vector<std::string> events;
};

// The run reaches neither window nor application: its two fatal ends come to the caller as a
// stop of their kind, thrown before any later step touches the machine.
TEST(InstallRun, FatalEndsReachTheCallerAsStopsBeforeAnyLaterStep) {
    struct Case {
        const char* what;
        const char* installDir;
        std::string manifest;
        install::FatalStop stop;
        std::string lastEvent;
    };
    for (const Case& c : {Case{"the temp folder cannot be made", "C:\\Missing\\Velmora", "\tVelmora.exe\r\n",
                               install::FatalStop::TempFolder, "caption Compiling list of files to install..."},
                          Case{"a nested folder without its parent", kInstallDir, "\tVelmora.exe\r\n\\A\\B\tb.txt\r\n",
                               install::FatalStop::InstallFolders, "bar step"}}) {
        WizardHarness h;  // its ports only: no window is made
        h.fileSystem.makeFolders(kInstallDir);
        h.fileSystem.writeFile(kArchivePath, setupArchive(c.manifest, {ZipEntry::file("Velmora.exe", "program"),
                                                                       ZipEntry::file("b.txt", "b")}));
        zip::Unzipper unzipper(h.fileSystem);
        unzipper.setPassword(kPassword);
        unzipper.setFileName(kArchivePath);
        install::InstallPlan plan;
        plan.installDir = c.installDir;
        plan.folders.windows = "C:\\windows";
        plan.folders.system = "C:\\windows\\system32";
        install::InstallPorts ports{h.fileSystem, h.registry, h.shellLinks,   h.launcher,
                                    unzipper,     h.clock,    h.ansiCodePage, h.fileHolders};
        RecordedProgress progress;

        try {
            install::runInstallation(plan, ports, progress);
            ADD_FAILURE() << c.what << ": the run went on";
        } catch (const install::FatalInstallStop& fatal) {
            EXPECT_EQ(fatal.stop, c.stop) << c.what;
        }
        ASSERT_FALSE(progress.events.empty()) << c.what;
        EXPECT_EQ(progress.events.back(), c.lastEvent) << c.what;
        EXPECT_TRUE(h.driver.dialogs().empty()) << c.what;
        EXPECT_TRUE(h.shellLinks.saved.empty()) << c.what;
        EXPECT_TRUE(h.launcher.starts.empty()) << c.what;
        EXPECT_EQ(h.registry.key("Software\\Velmora"), nullptr) << c.what;
        EXPECT_FALSE(h.fileSystem.exists(std::string(c.installDir) + "\\vl_data.mdb")) << c.what;
    }
}

// Walks a shown wizard through "Install"; the run's error ends the click on the file page.
void clickInstall(InstallBench& bench) {
    // The license has to be accepted before the second Next, and the directory typed before the
    // last one, which starts the run. The directory is the one the bench has already made.
    bench.h.driver.click("btNext");
    bench.h.driver.click("cbAcceptLicense");
    bench.h.driver.click("btNext");
    bench.h.driver.type("edInstallDir", kInstallDir);
    bench.h.driver.click("btNext");
}

void expectStoppedOnTheFilePage(InstallBench& bench, const std::string& text, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the test that called it. It stands first
    // because the last dialog is read right after it.
    ASSERT_FALSE(bench.h.driver.dialogs().empty()) << what;
    const testing::ShownDialog& last = bench.h.driver.dialogs().back();
    EXPECT_EQ(last.kind, DialogKind::Error) << what;
    EXPECT_EQ(last.caption, product::kApplicationTitle) << what;
    EXPECT_EQ(last.text, text) << what;
    TfmMain& form = *bench.form;
    // The wizard stays open on the page where the run failed: Back is shown but disabled, Next is
    // disabled too, and Cancel is the one way out.
    EXPECT_EQ(form.pcSetup.activePage(), &form.tsInstallFiles) << what;
    EXPECT_FALSE(form.btNext.enabled()) << what;
    EXPECT_TRUE(form.btBack.visible()) << what;
    EXPECT_FALSE(form.btBack.enabled()) << what;
    EXPECT_TRUE(form.btCancel.usable()) << what;
    EXPECT_FALSE(bench.h.driver.closed()) << what;
    EXPECT_FALSE(bench.anyLaterStep()) << what;
}

TEST(InstallRun, NoArchiveStopsTheRunOnTheFilePage) {
    InstallBench bench(std::nullopt);
    clickInstall(bench);
    expectStoppedOnTheFilePage(bench, "Archive does not exist - Filename is blank.", "no archive");
}

TEST(InstallRun, ArchiveWithoutTheManifestStopsWithTheFileOpenError) {
    const std::string expected = ui::withFullStop(std::string("Cannot open file \"") + kManifestCopy + "\". " +
                                                  memory::MemoryFileSystem().describeError(os_error::kFileNotFound));
    // A copy left in temp by an earlier run must not stand in for a manifest missing from the
    // archive. The stale copy lists Velmora.exe, which the archive does contain, so using it would
    // install the program. Both cases have to end with the same error.
    for (const bool staleCopy : {false, true}) {
        const std::string what = staleCopy ? "a copy left by an earlier run" : "no copy";
        ZipWriter zip;
        zip.addFile("Velmora.exe", "program");
        InstallBench bench(zip.bytes());
        if (staleCopy) bench.h.fileSystem.writeFile(kManifestCopy, "\tVelmora.exe\r\n");
        clickInstall(bench);
        expectStoppedOnTheFilePage(bench, expected, what);
        EXPECT_FALSE(bench.h.fileSystem.exists(in("Velmora.exe"))) << what;
    }
}

// A NUL in the manifest ends its text, as in a string list loaded from a file: what comes before
// it is installed, nothing after it, and the log says where the text was cut.
TEST(InstallRun, AManifestCutByANulInstallsWhatComesBeforeItAndLogsWhere) {
    using namespace std::string_literals;
    InstallBench bench(setupArchive("\tVelmora.exe\r\n\0\tVLTools.exe\r\n"s, {ZipEntry::file("Velmora.exe", "program"),
                                                                              ZipEntry::file("VLTools.exe", "tools")}));
    std::vector<std::string> steps;
    bench.form->onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };
    bench.run();

    EXPECT_EQ(bench.h.fileSystem.readFile(in("Velmora.exe")), "program");
    EXPECT_FALSE(bench.h.fileSystem.exists(in("VLTools.exe")));
    EXPECT_NE(std::find(steps.begin(), steps.end(),
                        "manifest: a NUL byte at line 2 (byte offset 14) ends the text: nothing after it is read"),
              steps.end());
    EXPECT_TRUE(bench.recordWritten());
}

// A manifest saved by a Windows editor, in UTF-8 or in the system's code page (1252 on the
// fakes): the same folder and file either way, and nothing at all from bytes neither reads.
TEST(InstallRun, TheManifestIsReadInUtf8OrInTheSystemsCodePage) {
    const std::string folder = "Dossier \xC3\xA9";  // "Dossier é"
    const std::string file =
        "\xC3\x9C"
        "ber.txt";  // "Über.txt"
    struct Case {
        const char* what;
        std::string manifest;
        std::vector<unsigned char> bytesWithoutCharacter;
        bool read;
    };
    const std::string utf8 = "\tVelmora.exe\r\n\\" + folder + "\t" + file + "\r\n";
    const std::string cp1252 =
        "\tVelmora.exe\r\n\\Dossier \xE9\t\xDC"
        "ber.txt\r\n";
    for (const Case& c :
         {Case{"UTF-8", utf8, {}, true}, Case{"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, {}, true},
          Case{"code page 1252", cp1252, {}, true},
          Case{"neither: the code page has no character for 0xE9", cp1252, {0xE9}, false}}) {
        InstallBench bench(setupArchive(
            c.manifest, {ZipEntry::file("Velmora.exe", "program").encrypted(kPassword),
                         ZipEntry::file("Docs/" + file, "umlaut").withFlags(zip::entry_flag::kUtf8Names)}));
        bench.h.ansiCodePage.bytesWithoutCharacter = c.bytesWithoutCharacter;
        bench.run();

        auto& fs = bench.h.fileSystem;
        std::vector<std::string> installed;
        for (const std::string& key : fs.allPaths())
            if (key.rfind(memory::MemoryFileSystem::key(in("")), 0) == 0) installed.push_back(key);
        if (c.read) {
            EXPECT_TRUE(bench.h.driver.dialogs().empty()) << c.what;
            EXPECT_EQ(fs.readFile(in(folder + "\\" + file)), "umlaut") << c.what;
            EXPECT_EQ(fs.readFile(in("Velmora.exe")), "program") << c.what;
            EXPECT_EQ(installed, (std::vector<std::string>{memory::MemoryFileSystem::key(in("DOSSIER \xC3\xA9")),
                                                           memory::MemoryFileSystem::key(in(folder + "\\" + file)),
                                                           memory::MemoryFileSystem::key(in("TEMP")),
                                                           memory::MemoryFileSystem::key(kManifestCopy),
                                                           memory::MemoryFileSystem::key(in("VELMORA.EXE"))}))
                << c.what << ": no other folder, such as one named with U+FFFD";
            EXPECT_TRUE(bench.recordWritten()) << c.what;
            continue;
        }
        ASSERT_EQ(bench.h.driver.dialogs().size(), 1u) << c.what;
        EXPECT_EQ(bench.h.driver.dialogs()[0].text,
                  std::string("Cannot read file \"") + kManifestCopy +
                      "\". Its text is neither UTF-8 nor in the system's code page 1252.")
            << c.what;
        EXPECT_EQ(installed, (std::vector<std::string>{memory::MemoryFileSystem::key(in("TEMP")),
                                                       memory::MemoryFileSystem::key(kManifestCopy)}))
            << c.what << ": nothing is installed from a manifest that cannot be read";
        EXPECT_FALSE(bench.anyLaterStep()) << c.what;
    }
}

}  // namespace
}  // namespace velmora
