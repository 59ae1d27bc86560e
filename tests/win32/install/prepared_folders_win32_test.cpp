// The install run's manifest step on the real file system under Wine, in folders with Unix links
// where it writes: Wine shows a link to a file without the reparse-point bit, so only the final
// path finds it there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/manifest_step.h"
#include "install/product_database.h"
#include "platform/fakes/fake_ports.h"
#include "platform/win32/code_page.h"
#include "platform/win32/file_system.h"
#include "support/noted_steps.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"
#include "support/win32_test_links.h"
#include "support/zip_writer.h"
#include "zip/unzipper.h"

namespace velmora {
namespace {

using testing::ZipEntry;
using testing::ZipWriter;

// Hears the folders the step refuses; the install run would end there.
class RefusalsHeard : public install::ManifestStepObserver {
public:
    void folderNotMade(const install::ManifestEntry& line, const std::string&, OsError error) override {
        refused.push_back(line.folder + " " + std::to_string(error.code()));
    }
    void linkRefused(const FoundLink& link) override { links.push_back(link.path); }
    std::vector<std::string> refused;
    std::vector<std::string> links;
};

// An install directory with the clinic's folder beside it; each case puts one link in its way.
class PreparedInstallDir {
public:
    PreparedInstallDir() {
        for (const std::string& folder : {installDir, precious, root.file("Dist")})
            EXPECT_TRUE(testing::makeFolder(folder));
        for (const char* name : {"precious.docx", "MainProgramList.txt", "Invoices.rpt", "Velmora.exe"})
            EXPECT_TRUE(testing::writeTestFile(precious + "\\" + name, "clinic's"));
        ZipWriter zip;
        zip.add(ZipEntry::file("MainProgramList.txt", "\tVelmora.exe\r\n\\Reports\t*.rpt\r\n").encrypted("pw"))
            .add(ZipEntry::file("Velmora.exe", "program").encrypted("pw"))
            .add(ZipEntry::file("Invoices.rpt", "product's").encrypted("pw"));
        EXPECT_TRUE(testing::writeTestFile(archive, zip.bytes()));
    }

    void run(RefusalsHeard& heard) {
        zip::Unzipper unzipper(fileSystem);
        unzipper.setPassword("pw");
        unzipper.setFileName(archive);
        install::runManifestStep({fileSystem, unzipper, codePage, installDir, root.path()}, heard);
    }

    bool preciousIntact() {
        for (const char* name : {"precious.docx", "MainProgramList.txt", "Invoices.rpt", "Velmora.exe"})
            if (testing::readTestFile(precious + "\\" + name) != "clinic's") return false;
        return true;
    }

    testing::TempFolder root{"prepared"};
    const std::string installDir = root.file("Velmora");
    const std::string precious = root.file("Precious");
    const std::string archive = root.file("Dist") + "\\Setup.zip";
    testing::TestLinks links;  // removed before the folder
    win32::Win32FileSystem fileSystem;
    win32::Win32AnsiCodePage codePage;
};

TEST(PreparedFoldersOnWin32, AFolderThatIsALinkIsRefusedAndNothingIsWrittenThroughIt) {
    {
        PreparedInstallDir dir;
        ASSERT_TRUE(dir.links.make(dir.installDir + "\\temp", dir.precious, true));
        RefusalsHeard heard;
        EXPECT_THROW(dir.run(heard), install::FatalInstallStop);
        EXPECT_EQ(heard.links, (std::vector<std::string>{dir.installDir + "\\temp"}));
        EXPECT_TRUE(dir.preciousIntact());
    }
    {
        PreparedInstallDir dir;
        ASSERT_TRUE(dir.links.make(dir.installDir + "\\Reports", dir.precious, true));
        RefusalsHeard heard;
        dir.run(heard);
        EXPECT_EQ(heard.refused,
                  (std::vector<std::string>{"\\Reports " + std::to_string(os_error::kReparsePointEncountered.code())}));
        EXPECT_TRUE(dir.preciousIntact());
        EXPECT_EQ(testing::readTestFile(dir.installDir + "\\Velmora.exe"), "program");
    }
}

// A link to a file where the manifest's copy or a product file goes (Wine lists it as a plain
// file): the link is replaced as a file, and the file it led to stays as it was.
TEST(PreparedFoldersOnWin32, AFileThatIsALinkIsReplacedAsAFile) {
    PreparedInstallDir dir;
    ASSERT_TRUE(testing::makeFolder(dir.installDir + "\\temp"));
    ASSERT_TRUE(
        dir.links.make(dir.installDir + "\\temp\\MainProgramList.txt", dir.precious + "\\MainProgramList.txt", false));
    ASSERT_TRUE(dir.links.make(dir.installDir + "\\Velmora.exe", dir.precious + "\\Velmora.exe", false));
    RefusalsHeard heard;
    dir.run(heard);
    EXPECT_TRUE(heard.refused.empty());
    EXPECT_TRUE(dir.preciousIntact());
    EXPECT_EQ(testing::readTestFile(dir.installDir + "\\Velmora.exe"), "program");
    EXPECT_EQ(testing::readTestFile(dir.installDir + "\\Reports\\Invoices.rpt"), "product's");
    EXPECT_FALSE(linkAt(dir.fileSystem, dir.installDir + "\\temp\\MainProgramList.txt").has_value());
}

// The clinic's database reached through a link in vl_data.mdb's place: Wine's ReplaceFile would
// move it into the install directory as the backup. The link is left as it is, and the step fails.
TEST(PreparedFoldersOnWin32, ADatabaseThatIsALinkIsLeftAsItIs) {
    PreparedInstallDir dir;
    ASSERT_TRUE(testing::writeTestFile(dir.installDir + "\\blankdb.mdb", "BLANK"));
    ASSERT_TRUE(dir.links.make(dir.installDir + "\\vl_data.mdb", dir.precious + "\\precious.docx", false));
    fakes::FakeClock clock;
    testing::NotedSteps log;
    const install::DatabaseOutcome outcome = install::installProductDatabase(dir.fileSystem, clock, dir.installDir,
                                                                             false, log);
    EXPECT_FALSE(outcome.copied);
    EXPECT_NE(outcome.failure.find(" is a link to "), std::string::npos) << outcome.failure;
    EXPECT_TRUE(dir.preciousIntact());
    EXPECT_EQ(testing::namesIn(dir.installDir), (std::vector<std::string>{"blankdb.mdb", "vl_data.mdb"}));
}

}  // namespace
}  // namespace velmora
