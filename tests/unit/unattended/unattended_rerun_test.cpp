// Unattended runs over what an earlier run left: a rerun completes a partial installation into
// its recorded directory.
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
    rerun.h.fileSystem.removeDirectory(folder + "\\VLTools.exe");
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

}  // namespace
}  // namespace velmora::unattended
