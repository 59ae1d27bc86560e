// A whole wizard on the in-memory machine and the fakes: the main window, driven by the scripted
// driver.
#pragma once

#include <memory>
#include <string>

#include "common/product.h"
#include "platform/memory/code_page_1252.h"
#include "support/faulty_file_system.h"
#include "platform/fakes/fake_ports.h"
#include "platform/fakes/fake_registry.h"
#include "support/drive_folder_engine.h"
#include "support/memory_file_holders.h"
#include "support/scripted_driver.h"
#include "support/wine_like_folders.h"
#include "support/zip_writer.h"
#include "ui/application.h"
#include "wizard/main_form.h"

namespace velmora::testing {

// The install directory the wizard proposes on the harness's machine, and a file in it.
inline constexpr const char* kDefaultInstallDir = "C:\\Program Files\\Velmora";
inline std::string inDefaultInstallDir(const std::string& name) {
    return std::string(kDefaultInstallDir) + "\\" + name;
}

class WizardHarness {
public:
    explicit WizardHarness(std::string programPath = "C:\\Dist\\Setup.exe") {
        systemInfo.lists = wineLikeFolders();
        fileSystem.makeFolders("C:\\Dist");
        fileSystem.makeFolders("C:\\Program Files");
        fileSystem.makeFolders("C:\\windows\\system32");
        services = std::make_unique<Services>(Services{fileSystem, registry, systemInfo, launcher, shellLinks, clock,
                                                       databaseEngine, ansiCodePage, fileHolders,
                                                       std::move(programPath), "pw"});
        // The database the install run would leave in the default install directory.
        makeTherapistDatabase(databaseEngine.realPath(DriveFolderEngine::kDefaultDatabase));
        application.setTitle(product::kApplicationTitle);
    }

    // Gives the wizard another database engine in place of the embedded one; before create().
    void useDatabaseEngine(db::DatabaseEngine& engine) {
        services = std::make_unique<Services>(Services{fileSystem, registry, systemInfo, launcher, shellLinks, clock,
                                                       engine, ansiCodePage, fileHolders, services->programPath,
                                                       services->archivePassword});
    }

    // Puts the smallest setup archive of a whole installation beside the program: its manifest
    // installs only the two database templates the run copies from, so that the whole road can be
    // walked and the run leaves nothing undone.
    void addMinimalArchive() {
        ZipWriter zip;
        zip.add(
            ZipEntry::file("MainProgramList.txt", "\tdemodb.mdb; blankdb.mdb\r\n").encrypted(services->archivePassword));
        zip.add(ZipEntry::file("demodb.mdb", "DEMO").encrypted(services->archivePassword));
        zip.add(ZipEntry::file("blankdb.mdb", "BLANK").encrypted(services->archivePassword));
        fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
    }

    // Creates the window and runs its creation handler, as the program entry does.
    TfmMain& create() {
        form = std::make_unique<TfmMain>(application, *services);
        driver.attach(application, *form);
        application.runHandler([this] { form->FormCreate(); });
        return *form;
    }
    // Creates and shows the window.
    TfmMain& start() {
        create();
        application.runHandler([this] { form->FormShow(); });
        return *form;
    }

    // Shows the window and clicks through a new installation's pages up to "Install", whose click
    // runs the install run and enters the therapist page.
    TfmMain& startAndInstall() {
        start();
        driver.click("btNext");
        driver.click("cbAcceptLicense");
        driver.click("btNext");
        driver.click("btNext");
        return *form;
    }

    FaultyFileSystem fileSystem;
    MemoryFileHolders fileHolders{fileSystem};  // the programs that hold its files open
    fakes::FakeRegistry registry;
    fakes::FakeSystemInfo systemInfo;
    fakes::FakeLauncher launcher;
    fakes::FakeShellLinks shellLinks;
    fakes::FakeClock clock;
    memory::CodePage1252 ansiCodePage;  // 1252, as on a Western European system
    std::unique_ptr<Services> services;
    DriveFolderEngine databaseEngine;  // real SQLite files; outlives the form's connection
    testing::ScriptedDriver driver;
    ui::Application application{driver, driver};
    std::unique_ptr<TfmMain> form;
};

}  // namespace velmora::testing
