// A reinstallation whose new database cannot be put in place, walked through the wizard on the
// real file system and the embedded engine under Wine: the clinic's database there keeps every
// byte, and the therapist page says why it stores no name.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/product.h"
#include "support/forwarding_file_system.h"
#include "support/scripted_driver.h"
#include "support/stand_in_services.h"
#include "support/therapist_database.h"
#include "support/wine_like_folders.h"
#include "support/zip_writer.h"
#include "win32/host/record_free_test.h"
#include "win32/platform/win32_sandbox.h"
#include "wizard/main_form.h"

namespace velmora {
namespace {

// The real file system, but a full disk for the database step's copy.
class FullDiskForTheDatabase : public testing::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) override {
        auto staged = inner_.stageFile(targetPath);
        if (!staged || targetPath.find("vl_data.mdb") == std::string::npos) return staged;
        return std::unique_ptr<StagedFile>(std::make_unique<FullDisk>(std::move(staged).value()));
    }

private:
    // Every write meets a full disk; the real staged file goes with it, as the adapter's does.
    class FullDisk : public StagedFile {
    public:
        explicit FullDisk(std::unique_ptr<StagedFile> real) : real_(std::move(real)) {}
        OsError write(const void*, std::size_t) override { return ERROR_DISK_FULL; }
        OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
            return real_->commit(stamp, attributes);
        }
        OsError flush() override { return real_->flush(); }
        OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backup) override {
            return real_->commitKeeping(stamp, attributes, backup);
        }

    private:
        std::unique_ptr<StagedFile> real_;
    };
};

// The wizard over the real file system in a sandbox, as Setup.exe runs it, with the other ports
// faked: the distribution in <sandbox>\Dist, Program Files the sandbox itself.
struct RealWizard {
    explicit RealWizard(FileSystem& fileSystem) : fileSystem(fileSystem) {
        standIns.systemInfo.lists = testing::wineLikeFolders();
        standIns.systemInfo.lists.environment[1] = "ProgramFiles=" + sandbox.root();
        sandbox.makeFolder(sandbox.root() + "\\Dist");
        sandbox.makeFolder(installDir);
        testing::ZipWriter zip;
        zip.add(testing::ZipEntry::file("MainProgramList.txt", "\tdemodb.mdb; blankdb.mdb\r\n"))
            .add(testing::ZipEntry::file("demodb.mdb", "DEMO"))
            .add(testing::ZipEntry::file("blankdb.mdb", "BLANK"));
        sandbox.writeFile(sandbox.root() + "\\Dist\\Setup.zip", zip.bytes());
    }
    ~RealWizard() { SetCurrentDirectoryW(startedIn.c_str()); }  // the run makes the install dir current

    TfmMain& startAndInstall() {
        form = std::make_unique<TfmMain>(application, services);
        driver.attach(application, *form);
        application.runHandler([this] { form->FormCreate(); });
        application.runHandler([this] { form->FormShow(); });
        for (const char* name : {"btNext", "cbAcceptLicense", "btNext", "btNext"}) driver.click(name);
        return *form;
    }

    std::wstring startedIn = [] {
        std::wstring folder(MAX_PATH, L'\0');
        folder.resize(GetCurrentDirectoryW(MAX_PATH, folder.data()));
        return folder;
    }();
    testing::Win32Sandbox sandbox;
    const std::string installDir = sandbox.root() + "\\Velmora";
    FileSystem& fileSystem;
    win32::Win32Registry registry;
    testing::StandInServices standIns;
    Services services = standIns.over(fileSystem, registry, sandbox.fileHolders(), sandbox.root() + "\\Dist\\Setup.exe",
                                      "C:\\setup.log");
    testing::ScriptedDriver driver;
    ui::Application application{driver, driver};
    std::unique_ptr<TfmMain> form;
};

using TherapistPageOnWin32 = testing::RecordFreeTest;

TEST_F(TherapistPageOnWin32, AClinicsDatabaseThisRunCouldNotReplaceKeepsEveryByte) {
    for (const bool diskFull : {false, true}) {
        removeRecord();  // the run before wrote one
        win32::Win32FileSystem realFileSystem;
        FullDiskForTheDatabase fullDisk(realFileSystem);
        RealWizard wizard(diskFull ? static_cast<FileSystem&>(fullDisk) : realFileSystem);
        const std::string database = wizard.installDir + "\\vl_data.mdb";
        testing::makeTherapistDatabase(database, {"Dr Original Clinic", "Dr Second Opinion"});
        const std::string clinicBytes = testing::fileBytes(database);
        const char* what = diskFull ? "a full disk" : "held open by the practice program";
        {
            // As the practice program holds it while it runs: sharing reading and writing.
            const win32::ScopedKernelHandle held(
                diskFull ? INVALID_HANDLE_VALUE
                         : CreateFileW(win32::widen(database).c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(diskFull || held.valid()) << GetLastError();
            TfmMain& form = wizard.startAndInstall();
            ASSERT_EQ(form.pcSetup.activePage(), &form.tsTherapist) << what;
            EXPECT_TRUE(form.laTherapistNotStored.visible()) << what;
            EXPECT_FALSE(form.DBEdit1.visible()) << what;
            wizard.driver.click("btNext");
            EXPECT_EQ(form.pcSetup.activePage(), &form.tsSetupComplete) << what;
            EXPECT_TRUE(form.installOutcome().notDone.databaseNotCopied) << what;
            EXPECT_TRUE(wizard.driver.dialogs().empty()) << what;
            wizard.form.reset();  // the program ends: its connection, had it made one, closes
        }
        EXPECT_TRUE(testing::fileBytes(database) == clinicBytes) << what << ": the clinic's database was changed";
        EXPECT_EQ(testing::namesIn(wizard.installDir),
                  (std::vector<std::string>{"blankdb.mdb", "demodb.mdb", "vl_data.mdb"}))
            << what;
    }
}

}  // namespace
}  // namespace velmora
