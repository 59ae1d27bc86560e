// Unattended runs over what an earlier run left or another program holds: a rerun completes a
// partial installation into its recorded directory, and files held open are named before the
// extraction and, with /CLOSEAPPLICATIONS, their holders asked to close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "support/unattended_bench.h"
#include "support/zip_writer.h"

namespace velmora::unattended {
namespace {

using testing::silent;
using testing::UnattendedBench;
using testing::ZipEntry;
using testing::ZipWriter;

constexpr const char* kRecordKey = "Software\\Velmora";

void addArchive(testing::WizardHarness& h) {
    ZipWriter zip;
    zip.add(ZipEntry::file("MainProgramList.txt", "\tVelmora.exe; VLTools.exe; *.mdb\r\n").encrypted("pw"));
    for (const char* name : {"Velmora.exe", "VLTools.exe", "demodb.mdb", "blankdb.mdb"})
        zip.add(ZipEntry::file(name, std::string("new ") + name).encrypted("pw"));
    h.fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
}

bool marked(testing::WizardHarness& h) {
    const fakes::FakeRegistry::Key* key = h.registry.key(kRecordKey);
    return key && key->values.count("INSTALLATIONINCOMPLETE") && key->values.at("INSTALLATIONINCOMPLETE").number == 1;
}

// A folder in the way of VLTools.exe: the first run ends with 7 and marks its record. Once the
// way is clear, the same setup started again (here without /DIR) takes the new installation's
// road into the recorded directory, installs the file and removes the mark; a third start is
// the update check of a whole installation again.
TEST(UnattendedRerun, ARerunCompletesAPartialInstallationIntoItsRecordedDirectory) {
    const std::string folder = "C:\\Clinic\\Velmora";
    Switches first = silent();
    first.installDir = folder;
    UnattendedBench partial(first);
    addArchive(partial.h);
    partial.h.fileSystem.makeFolders(folder + "\\VLTools.exe");
    testing::makeTherapistDatabase(partial.h.databaseEngine.realPath(folder + "\\vl_data.mdb"));
    EXPECT_EQ(partial.run(), kExitPartlyInstalled);
    EXPECT_TRUE(marked(partial.h));
    EXPECT_TRUE(partial.logged("step installation record: marked incomplete (InstallationIncomplete)"));

    UnattendedBench rerun(silent());
    rerun.h.fileSystem = partial.h.fileSystem;
    rerun.h.registry = partial.h.registry;
    ASSERT_EQ(rerun.h.fileSystem.removeDirectory(folder + "\\VLTools.exe"), 0u);
    testing::makeTherapistDatabase(rerun.h.databaseEngine.realPath(folder + "\\vl_data.mdb"));
    EXPECT_EQ(rerun.run(), kExitCompleted);
    EXPECT_TRUE(rerun.logged(
        "step installation record: version 2.0.1.023 marked incomplete: installing it again into " + folder));
    EXPECT_TRUE(rerun.logged("page tsLicenseAgreement"));
    EXPECT_EQ(rerun.h.fileSystem.readFile(folder + "\\VLTools.exe"), "new VLTools.exe");
    EXPECT_FALSE(rerun.h.fileSystem.exists("C:\\Program Files\\Velmora\\Velmora.exe")) << "not the default directory";
    EXPECT_FALSE(marked(rerun.h));
    EXPECT_TRUE(rerun.h.registry.key(kRecordKey)->values.count("INSTALLDIR"));
    EXPECT_TRUE(rerun.logged("step install run: everything installed"));

    UnattendedBench again(silent());
    again.h.registry = rerun.h.registry;
    EXPECT_EQ(again.run(), kExitNothingToUpdate);
}

// Velmora.exe held open by the running product: named in the log after the manifest is read and
// before anything of the product is written. Without the switch the run goes on as before; with
// it the holder is asked to close once, and the run looks again.
TEST(UnattendedRerun, FilesHeldOpenAreNamedBeforeTheExtractionAndTheirHoldersAskedWithTheSwitch) {
    const std::string program = "C:\\Program Files\\Velmora\\Velmora.exe";
    struct Case {
        const char* what;
        bool closeApplications;
        bool closesWhenAsked;
        OsError askFault;
        std::vector<std::string> askLines;  // the log's lines after the first look, in order
        bool replaced;
    };
    const std::string held = "step held open by another program: " + program;
    const Case cases[] = {
        {"without the switch", false, true, 0, {"step going on: the files held open stay as they are"}, false},
        {"with it, and the product closes",
         true,
         true,
         0,
         {"step closing applications: asked Velmora to close", "step no file is held open any more"},
         true},
        {"with it, and the product does not close",
         true,
         false,
         0,
         {"step closing applications: asked Velmora to close: failed: System error 351. (error 351)", held,
          "step going on: the files held open stay as they are"},
         false},
        {"with it, where the system has no Restart Manager",
         true,
         true,
         126,
         {"step closing applications: asked the programs that hold them to close: failed: "
          "System error 126. (error 126)",
          held, "step going on: the files held open stay as they are"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches s = silent();
        s.closeApplications = c.closeApplications;
        UnattendedBench b(s);
        addArchive(b.h);
        b.h.fileSystem.writeFile(program, "old");
        b.h.fileHolders.hold(program, "Velmora", c.closesWhenAsked);
        b.h.fileHolders.askFault = c.askFault;

        EXPECT_EQ(b.run(), c.replaced ? kExitCompleted : kExitPartlyInstalled);

        const auto at = std::find(b.lines.begin(), b.lines.end(), held);
        ASSERT_NE(at, b.lines.end());
        const auto anEntry = [](const std::string& line) {
            return line.rfind("step extracted ", 0) == 0 || line.rfind("step skipped ", 0) == 0;
        };
        EXPECT_TRUE(std::none_of(at, b.lines.end(), [](const std::string& line) {
            return line.rfind("step manifest: ", 0) == 0;
        })) << "named after the manifest was read";
        const auto firstProductFile = std::find_if(at, b.lines.end(), [&](const std::string& line) {
            return anEntry(line) && line.find("MainProgramList") == std::string::npos;
        });
        const std::vector<std::string> between(at + 1, firstProductFile);
        EXPECT_EQ(between, c.askLines);
        EXPECT_EQ(b.h.fileHolders.askedFor.size(), c.closeApplications ? 1u : 0u);
        EXPECT_EQ(b.h.fileSystem.readFile(program), c.replaced ? "new Velmora.exe" : "old");
        EXPECT_TRUE(b.h.driver.dialogs().empty()) << "no box waits for an answer";
    }
}

}  // namespace
}  // namespace velmora::unattended
