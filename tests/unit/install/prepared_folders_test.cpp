// The install run in folders that others may have prepared: a link where it writes, and a
// manifest's copy it did not write in this run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/error.h"
#include "unit/install/install_bench.h"

namespace velmora {
namespace {

using namespace testing::install_bench;
using testing::ZipEntry;
using testing::ZipWriter;

constexpr const char* kTempFolderStop =
    "The setup program encountered an error and will be closed.\r\nError Code 1032.";
constexpr const char* kFolderStop = "Setup Program Experienced Problems Creating Installation Folders";

bool logged(const std::vector<std::string>& steps, const std::string& line) {
    return std::find(steps.begin(), steps.end(), line) != steps.end();
}

// The temp folder or a line's folder in the place of a link to a folder of value (as another
// account can leave one in a folder it made beforehand): the run stops as for a folder it cannot
// make, and nothing where the link leads is written or deleted.
TEST(PreparedFolders, ALinkInAFolderTheRunWritesIsRefusedAsAFolderItCannotMake) {
    struct Case {
        const char* what;
        const char* link;  // in the install directory
        const char* leadsTo;
        std::string manifest;
        const char* dialog;
    };
    const std::vector<Case> cases = {
        {"the temp folder", "temp", "C:\\Precious", "\tVelmora.exe\r\n", kTempFolderStop},
        {"a line's folder", "Reports", "C:\\Precious", "\tVelmora.exe\r\n\\Reports\t*.rpt\r\n", kFolderStop},
        {"a folder on the way to a line's folder", "Data", "C:\\Precious",
         "\tVelmora.exe\r\n\\Data\\Reports\t*.rpt\r\n", kFolderStop},
    };
    const std::vector<std::string> precious = {"precious.docx", "notes.txt", "MainProgramList.txt", "Invoices.rpt"};
    for (const Case& c : cases) {
        InstallBench bench(setupArchive(
            c.manifest, {ZipEntry::file("Velmora.exe", "program"), ZipEntry::file("Invoices.rpt", "product's")}));
        auto& fs = bench.h.fileSystem;
        for (const std::string& name : precious) fs.writeFile(std::string(c.leadsTo) + "\\" + name, "clinic's");
        fs.makeLink(in(c.link), c.leadsTo, memory::MemoryFileSystem::LinkKind::folder);
        std::vector<std::string> steps;
        bench.form->onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };

        EXPECT_THROW(bench.run(), ProgramEnded) << c.what;
        ASSERT_EQ(bench.h.driver.dialogs().size(), 1u) << c.what;
        EXPECT_EQ(bench.h.driver.dialogs()[0].text, c.dialog) << c.what;
        for (const std::string& name : precious)
            EXPECT_EQ(fs.readFile(std::string(c.leadsTo) + "\\" + name), "clinic's") << c.what << ": " << name;
        EXPECT_FALSE(fs.exists(std::string(c.leadsTo) + "\\Reports")) << c.what;
        EXPECT_TRUE(logged(steps, "folder " + in(c.link) + " is a link to " + c.leadsTo +
                                      ": nothing is written or deleted through it"))
            << c.what;
        EXPECT_FALSE(bench.anyLaterStep()) << c.what;
    }
}

// A product file's place taken by a link to another file: the link goes, the file it led to
// stays as it was. The install directory itself is where the user said, and the log says where
// that is on the disk when a link leads there.
TEST(PreparedFolders, AFileThatIsALinkIsReplacedAsAFileAndTheInstallDirectoryIsTakenAsGiven) {
    InstallBench bench(
        setupArchive("\tVelmora Users Guide.pdf\r\n", {ZipEntry::file("Velmora Users Guide.pdf", "guide")}));
    auto& fs = bench.h.fileSystem;
    fs.writeFile("C:\\Clinic\\contract.pdf", "clinic's");
    fs.makeLink(in("Velmora Users Guide.pdf"), "C:\\Clinic\\contract.pdf", memory::MemoryFileSystem::LinkKind::file);
    std::vector<std::string> steps;
    bench.form->onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };
    bench.run();

    EXPECT_TRUE(bench.h.driver.dialogs().empty());
    EXPECT_EQ(fs.readFile(in("Velmora Users Guide.pdf")), "guide");
    EXPECT_EQ(*fs.attributes(in("Velmora Users Guide.pdf")) & file_attr::kReparsePoint, 0u) << "a plain file now";
    EXPECT_EQ(fs.readFile("C:\\Clinic\\contract.pdf"), "clinic's");
    EXPECT_FALSE(
        logged(steps, "install directory: " + std::string(kInstallDir) + " is " + kInstallDir + " on the disk"));

    // An install directory that is itself a link is used as the user typed it.
    InstallBench linked(setupArchive("\tVelmora.exe\r\n", {ZipEntry::file("Velmora.exe", "program")}));
    linked.h.fileSystem.makeFolders("D:\\Apps\\Velmora");
    linked.h.fileSystem.makeLink("C:\\Velmora", "D:\\Apps\\Velmora", memory::MemoryFileSystem::LinkKind::folder);
    linked.form->FInstallDir = "C:\\Velmora";
    steps.clear();
    linked.form->onInstallStep = [&steps](const std::string& step) { steps.push_back(step); };
    linked.run();
    EXPECT_TRUE(linked.h.driver.dialogs().empty());
    EXPECT_EQ(linked.h.fileSystem.readFile("D:\\Apps\\Velmora\\Velmora.exe"), "program");
    EXPECT_TRUE(logged(steps, "install directory: C:\\Velmora is D:\\Apps\\Velmora on the disk"));
}

// The run reads only the manifest it extracted from this archive now. A read-only copy left in
// the temp folder (by an earlier version's run, or planted to send every file into the Windows
// folder) cannot be replaced: the run stops with the file-open error, nothing installed.
TEST(PreparedFolders, AManifestTheRunDidNotWriteNowIsNeverRead) {
    InstallBench bench(setupArchive("\tVelmora.exe\r\n", {ZipEntry::file("Velmora.exe", "program")}));
    auto& fs = bench.h.fileSystem;
    fs.writeFile(kManifestCopy, "<Windows>\t*.*\r\n", file_attr::kReadOnly | file_attr::kArchive);
    bench.run();

    ASSERT_EQ(bench.h.driver.dialogs().size(), 1u);
    EXPECT_EQ(bench.h.driver.dialogs()[0].text,
              std::string("Cannot open file \"") + kManifestCopy + "\". " + fs.describeError(os_error::kAccessDenied));
    EXPECT_FALSE(fs.exists("C:\\windows\\Velmora.exe"));
    EXPECT_FALSE(fs.exists(in("Velmora.exe")));
    EXPECT_FALSE(bench.anyLaterStep());
}

// A manifest the archive stores read-only installs, and its copy, the run's own working file,
// is written without that bit, so that the cleanup removes it and the next run can replace it.
TEST(PreparedFolders, AReadOnlyManifestInTheArchiveInstallsAndLeavesNothingBehind) {
    ZipWriter zip;
    zip.add(ZipEntry::file("MainProgramList.txt", "\tVelmora.exe\r\n")
                .withAttributes(file_attr::kReadOnly | file_attr::kArchive)
                .encrypted(kPassword));
    zip.add(ZipEntry::file("Velmora.exe", "program").encrypted(kPassword));
    InstallBench bench(zip.bytes());
    auto& fs = bench.h.fileSystem;
    bench.run();
    EXPECT_TRUE(bench.h.driver.dialogs().empty());
    EXPECT_EQ(fs.readFile(in("Velmora.exe")), "program");
    EXPECT_EQ(*fs.attributes(kManifestCopy) & file_attr::kReadOnly, 0u);
    bench.form->ClearTempFolder();
    EXPECT_FALSE(fs.exists(kTempDir));
}

}  // namespace
}  // namespace velmora
