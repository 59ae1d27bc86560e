// Files another program holds open, found among those the manifest replaces before anything is
// extracted: which files are looked at, and the wizard's box that names them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/held_files.h"
#include "install/manifest.h"
#include "support/wizard_harness.h"
#include "support/zip_writer.h"

namespace velmora {
namespace {

constexpr const char* kInstallDir = testing::kDefaultInstallDir;
const auto in = testing::inDefaultInstallDir;

// What a line would write and is there already; nothing the archive does not hold, no folder
// entry, no folder not yet made, no Windows folder the host left out, and each file once.
TEST(HeldFiles, TheFilesLookedAtAreTheExistingOnesTheManifestReplaces) {
    memory::MemoryFileSystem fs;
    testing::ZipWriter zip;
    for (const char* name : {"Program/Velmora.exe", "VLTools.exe", "Reports/a.rpt", "Old/b.rpt", "VLRemove.exe"})
        zip.add(testing::ZipEntry::file(name, "new"));
    zip.add(testing::ZipEntry::folder("Docs/"));
    fs.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
    for (const char* file : {"Velmora.exe", "other.dll", "Reports\\a.rpt", "Docs\\keep.txt"})
        fs.writeFile(in(file), "old");
    fs.writeFile("C:\\windows\\VLRemove.exe", "old");
    zip::Unzipper unzipper(fs);
    unzipper.setFileName("C:\\Dist\\Setup.zip");
    const install::Manifest manifest = install::readManifest(
        "\tVelmora.exe; VLTools.exe; Docs\\\r\n\\Reports\t*.rpt\r\n\\Old\t*.rpt\r\n<Windows>\tVLRemove.exe\r\n"
        "\tVELMORA.EXE\r\n");

    EXPECT_EQ(install::filesToReplace(manifest, unzipper, kInstallDir, "C:\\windows", fs),
              (std::vector<std::string>{in("Velmora.exe"), in("Reports\\a.rpt"), "C:\\windows\\VLRemove.exe"}));
    EXPECT_EQ(install::filesToReplace(manifest, unzipper, kInstallDir, "", fs),
              (std::vector<std::string>{in("Velmora.exe"), in("Reports\\a.rpt")}));
}

// The wizard asks before the first file is written: No looks again (the box comes back while the
// program still runs), and once its user has closed it the run replaces the files.
TEST(HeldFiles, TheWizardNamesThemBeforeExtractingAndLooksAgainUntilTheyAreFree) {
    testing::WizardHarness h;
    testing::ZipWriter zip;
    zip.add(testing::ZipEntry::file("MainProgramList.txt", "\tVelmora.exe; VLTools.exe; *.mdb\r\n").encrypted("pw"));
    for (const char* name : {"Velmora.exe", "VLTools.exe", "demodb.mdb", "blankdb.mdb"})
        zip.add(testing::ZipEntry::file(name, std::string("new ") + name).encrypted("pw"));
    h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
    for (const char* name : {"Velmora.exe", "VLTools.exe"}) h.fileSystem.writeFile(in(name), "old");
    h.fileHolders.hold(in("Velmora.exe"), "Velmora", false);
    h.fileHolders.hold(in("VLTools.exe"), "Velmora", false);
    TfmMain& form = h.start();
    std::vector<std::string> steps;
    form.onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };
    std::vector<std::vector<std::string>> stepsAtEachBox;
    h.driver.onDialog = [&](const testing::ShownDialog&) {
        stepsAtEachBox.push_back(steps);
        if (stepsAtEachBox.size() >= 2) h.fileHolders.close("Velmora");  // the user closes it, then clicks No
    };
    h.driver.answerNext(DialogAnswer::No);
    h.driver.answerNext(DialogAnswer::No);

    h.driver.click("btNext");
    h.driver.click("cbAcceptLicense");
    h.driver.click("btNext");
    h.driver.click("btNext");  // Install

    ASSERT_EQ(h.driver.dialogs().size(), 2u);
    for (const testing::ShownDialog& box : h.driver.dialogs()) {
        EXPECT_EQ(box.kind, DialogKind::Confirmation);
        EXPECT_EQ(box.caption, "Confirm");
        EXPECT_EQ(box.text, "Another program holds these files open, so Setup cannot replace them:\r\n\r\n" +
                                in("Velmora.exe") + "\r\n" + in("VLTools.exe") +
                                "\r\n\r\nGo on without them? Click No to look again once you have closed the program.");
    }
    // Before the box the manifest had been read and nothing of the product extracted.
    for (const std::vector<std::string>& before : stepsAtEachBox) {
        EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                [](const std::string& s) { return s.rfind("manifest: ", 0) == 0; }));
        EXPECT_FALSE(std::any_of(before.begin(), before.end(), [](const std::string& s) {
            return s.rfind("extracted ", 0) == 0 && s.find("MainProgramList") == std::string::npos;
        }));
        EXPECT_EQ(before.back(), "held open by another program: " + in("VLTools.exe"));
    }
    EXPECT_NE(std::find(steps.begin(), steps.end(), "no file is held open any more"), steps.end());
    EXPECT_EQ(h.fileSystem.readFile(in("Velmora.exe")), "new Velmora.exe");
    EXPECT_EQ(h.fileSystem.readFile(in("VLTools.exe")), "new VLTools.exe");
    EXPECT_TRUE(form.installOutcome().notDone.empty());
    EXPECT_TRUE(h.fileHolders.askedFor.empty()) << "the wizard's user closes programs, not the setup";
}

// Many files: the box names the first ten and says how many more there are.
TEST(HeldFiles, ABoxOfManyFilesNamesTenAndCountsTheRest) {
    testing::WizardHarness h;
    testing::ZipWriter zip;
    std::string masks;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dll";
        masks += name + ";";
        zip.add(testing::ZipEntry::file(name, "new"));
        h.fileSystem.writeFile(in(name), "old");
        h.fileHolders.hold(in(name), "Velmora", false);
    }
    zip.add(testing::ZipEntry::file("MainProgramList.txt", "\t" + masks + "\r\n"));
    h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
    TfmMain& form = h.start();
    form.FInstallDir = kInstallDir;
    h.driver.answerNext(DialogAnswer::Yes);
    form.pcSetup.setActivePage(form.tsInstallFiles);
    h.application.runHandler([&form] { form.RunInstallation(); });

    ASSERT_EQ(h.driver.dialogs().size(), 1u);
    const std::string& text = h.driver.dialogs()[0].text;
    EXPECT_NE(text.find(in("f10.dll") + "\r\n... and 2 more files\r\n\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("f11.dll"), std::string::npos) << text;
    EXPECT_EQ(form.installOutcome().notDone.filesNotInstalled, 12) << "going on installs what it can";
}

}  // namespace
}  // namespace velmora
