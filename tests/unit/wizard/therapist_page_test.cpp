// The therapist page after an install run that could not put its database in place: the database
// that lies there is the clinic's own, and no step of the run edits a row of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::WizardHarness;

constexpr const char* kLog = "C:\\users\\tester\\Temp\\Velmora Setup Log 2026-12-16 #001.txt";

TEST(TherapistPage, ADatabaseThisRunDidNotPutInPlaceKeepsEveryByteAndThePageSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(WizardHarness&)> fault;
    };
    const std::string database = testing::DriveFolderEngine::kDefaultDatabase;
    const Case cases[] = {
        {"the practice program holds it open, sharing reading and writing",
         [&database](WizardHarness& h) { h.fileSystem.heldSharingReadWrite.push_back(database); }},
        {"the disk fills as the new database is copied",
         [](WizardHarness& h) {
             h.fileSystem.writeFault = [](const std::string& target, std::uint64_t) -> OsError {
                 return target.find("vl_data.mdb") != std::string::npos ? os_error::kDiskFull : 0;
             };
         }},
    };
    for (const Case& c : cases) {
        WizardHarness h;
        h.services->logPath = kLog;
        h.addMinimalArchive();
        // The clinic's database, as the install run finds it in the install directory and as the
        // therapist step would open it.
        h.fileSystem.writeFile(database, "the clinic's database");
        const std::string clinicFile = h.databaseEngine.realPath(database);
        std::filesystem::remove(testing::pathFromUtf8(clinicFile));
        testing::makeTherapistDatabase(clinicFile, {"Dr Original Clinic", "Dr Second Opinion"});
        const std::string clinicBytes = testing::fileBytes(clinicFile);
        c.fault(h);

        TfmMain& form = h.startAndInstall();

        ASSERT_EQ(form.pcSetup.activePage(), &form.tsTherapist) << c.what;
        EXPECT_TRUE(form.laTherapistNotStored.visible()) << c.what;
        EXPECT_EQ(form.laTherapistNotStored.caption(),
                  "The therapist's name cannot be stored: the database could not be installed, and any database "
                  "already there is left as it was. See the log \"" +
                      std::string(kLog) + "\" for why.")
            << c.what;
        EXPECT_FALSE(form.DBEdit1.visible()) << c.what;
        EXPECT_FALSE(form.Label7.visible()) << c.what;
        EXPECT_FALSE(form.adoCon.Connected()) << c.what;

        h.driver.click("btNext");
        EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete) << c.what;
        EXPECT_EQ(form.laSetupCompleteDetails.caption(), std::string(product::kCompletionDetails) +
                                                             "\r\nThe database could not be installed; see the log \"" +
                                                             kLog + "\".")
            << c.what;
        EXPECT_TRUE(form.installOutcome().notDone.databaseNotCopied) << c.what;
        EXPECT_TRUE(testing::fileBytes(clinicFile) == clinicBytes) << c.what << ": the clinic's database was changed";
        EXPECT_EQ(h.fileSystem.readFile(database), "the clinic's database") << c.what;
        EXPECT_TRUE(h.driver.dialogs().empty()) << c.what;
    }
}

// A run whose database is in place stores the name as before, and the page shows no reason.
TEST(TherapistPage, ADatabaseThisRunPutInPlaceTakesTheName) {
    WizardHarness h;
    h.addMinimalArchive();
    TfmMain& form = h.startAndInstall();
    EXPECT_FALSE(form.laTherapistNotStored.visible());
    EXPECT_TRUE(form.DBEdit1.visible());
    h.driver.type("DBEdit1", "Dr Ann Lee");
    h.driver.click("btNext");
    testing::TestConnection clinic(h.databaseEngine.realPath(testing::DriveFolderEngine::kDefaultDatabase));
    EXPECT_EQ(clinic.scalar("SELECT Therapist_Name || '|' || Clinic_Id || '|' || Record_Type FROM Therapists"),
              "Dr Ann Lee|1|T");
}

}  // namespace
}  // namespace velmora
