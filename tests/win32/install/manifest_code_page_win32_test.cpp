// The install run on the real file system with the real code page adapter: a manifest naming
// "\Dossier é" and "Über.txt", saved in UTF-8 or in the system's code page 1252, places the file
// in that folder, and makes no other.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "database/sqlite_engine.h"
#include "platform/fakes/fake_ports.h"
#include "platform/fakes/fake_registry.h"
#include "platform/win32/code_page.h"
#include "platform/win32/file_holders.h"
#include "platform/win32/file_system.h"
#include "platform/win32/text.h"
#include "support/scripted_driver.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"
#include "support/zip_writer.h"
#include "ui/application.h"
#include "wizard/main_form.h"

namespace velmora {
namespace {

using testing::ZipEntry;
using testing::ZipWriter;

TEST(InstallRunOnWin32, TheManifestIsReadInUtf8OrInTheSystemsCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
    struct Case {
        const char* what;
        std::string manifest;
    };
    const std::string utf8 =
        "\\Dossier \xC3\xA9\t\xC3\x9C"
        "ber.txt\r\n";
    const Case cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
        {"code page 1252",
         "\\Dossier \xE9\t\xDC"
         "ber.txt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder root("manifest-code-page");
        const std::wstring dist = win32::widen(root.path()) + L"\\Dist";
        const std::wstring installDir = win32::widen(root.path()) + L"\\Velmora";
        ASSERT_TRUE(CreateDirectoryW(dist.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(installDir.c_str(), nullptr));
        ZipWriter zip;
        zip.add(ZipEntry::file("MainProgramList.txt", c.manifest).encrypted("pw"))
            .add(ZipEntry::file("Files/\xC3\x9C"
                                "ber.txt",
                                "umlaut")
                     .encrypted("pw")
                     .withFlags(0x0801));
        ASSERT_TRUE(testing::writeTestFile(win32::narrow(dist + L"\\Setup.zip"), zip.bytes()));

        win32::Win32FileSystem fileSystem;
        win32::Win32AnsiCodePage codePage;
        fakes::FakeRegistry registry;
        fakes::FakeSystemInfo systemInfo;
        fakes::FakeLauncher launcher;
        fakes::FakeShellLinks shellLinks;
        fakes::FakeClock clock;
        db::SqliteEngine databaseEngine;  // the run's database step copies a file; nothing opens it
        win32::Win32FileHolders fileHolders;
        Services services{fileSystem, registry,       systemInfo, launcher,    shellLinks,
                          clock,      databaseEngine, codePage,   fileHolders, win32::narrow(dist) + "\\Setup.exe",
                          "pw"};
        testing::ScriptedDriver driver;
        ui::Application application{driver, driver};
        TfmMain form{application, services};
        driver.attach(application, form);
        application.runHandler([&form] { form.FormCreate(); });
        ASSERT_TRUE(form.uzSetup.isOpen());
        // Links and the program group stay inside the scratch folder; the fakes save nothing.
        form.FInstallDir = win32::narrow(installDir);
        form.FWindowsDir = form.FCommonProgramsDir = form.FProgramsDir = root.path();
        form.cbCreateDesktopShortcut.setChecked(false);
        form.cbCreateStartMenuItems.setChecked(false);

        form.pcSetup.setActivePage(form.tsInstallFiles);
        application.runHandler([&form] { form.RunInstallation(); });

        EXPECT_TRUE(driver.dialogs().empty()) << driver.dialogs().front().text;
        EXPECT_EQ(testing::readTestFile(win32::narrow(installDir + L"\\Dossier \u00E9\\\u00DC"
                                                                   L"ber.txt")),
                  "umlaut");
        EXPECT_EQ(testing::namesIn(win32::narrow(installDir)), (std::vector<std::string>{"Dossier \xC3\xA9", "temp"}))
            << "no other folder, such as one named with U+FFFD";
    }
}

}  // namespace
}  // namespace velmora
