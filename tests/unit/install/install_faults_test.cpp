// The whole install run, clicked on the install-directory page, over a machine that fails in
// the middle of it: a disk that fills or fails, a target file that is read-only or held open by
// another program, a record key that cannot be created, a missing regsvr32. Each ends as the
// run defines it, and no file of the earlier installation is lost or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/wizard_harness.h"
#include "support/zip_writer.h"

namespace velmora {
namespace {

using testing::WizardHarness;
using testing::ZipEntry;
using testing::ZipWriter;

constexpr const char* kInstallDir = "C:\\Program Files\\Velmora";
constexpr const char* kWindowsDir = "C:\\windows";

std::string in(const std::string& name) { return std::string(kInstallDir) + "\\" + name; }
std::string inWindows(const std::string& name) { return std::string(kWindowsDir) + "\\" + name; }

// Larger than the reader's output block, so that a write can fail in the middle of the entry.
std::string largeProgram() {
    std::string text;
    for (int i = 0; text.size() < 2 * 1024 * 1024; ++i) text += "new program block " + std::to_string(i * 7919) + "\n";
    return text;
}

// The earlier installation: what must survive every fault unless the run replaced it whole.
const std::map<std::string, std::string>& earlierFiles() {
    static const std::map<std::string, std::string> files = {
        {in("Velmora.exe"), "old program"},
        {in("VLTools.exe"), "old tools"},
        {in("Reports\\Invoice.rpt"), "old report"},
        {inWindows("VLRemove.exe"), "old remover"},
    };
    return files;
}

std::map<std::string, std::string> newFiles() {
    return {{in("Velmora.exe"), largeProgram()},
            {in("VLTools.exe"), "new tools"},
            {in("Reports\\Invoice.rpt"), "new report"},
            {inWindows("VLRemove.exe"), "new remover"}};
}

std::string setupArchive(const std::string& password) {
    const std::string manifest =
        "\tVelmora.exe; VLTools.exe; demodb.mdb\r\n\\Reports\t*.rpt\r\n<Windows>\tVLRemove.exe\r\n";
    const auto files = newFiles();
    ZipWriter zip;
    zip.add(ZipEntry::file("MainProgramList.txt", manifest).deflated().encrypted(password));
    zip.add(ZipEntry::file("Program/Velmora.exe", files.at(in("Velmora.exe"))).deflated().encrypted(password));
    zip.add(ZipEntry::file("Program/VLTools.exe", files.at(in("VLTools.exe"))).deflated().encrypted(password));
    zip.add(ZipEntry::file("Data/demodb.mdb", "DEMO").encrypted(password));
    zip.add(ZipEntry::file("Reports/Invoice.rpt", files.at(in("Reports\\Invoice.rpt"))).encrypted(password));
    zip.add(ZipEntry::file("Windows/VLRemove.exe", files.at(inWindows("VLRemove.exe"))).encrypted(password));
    return zip.bytes();
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every file path on the machine under a folder, upper-case as the machine keys them.
std::vector<std::string> filesUnder(memory::MemoryFileSystem& fs, const std::string& folder) {
    const std::string prefix = memory::MemoryFileSystem::key(folder + "\\");
    std::vector<std::string> files;
    for (const std::string& key : fs.allPaths())
        if (key.rfind(prefix, 0) == 0 && fs.isFile(key)) files.push_back(key);
    std::sort(files.begin(), files.end());
    return files;
}

struct Fault {
    const char* what;
    std::function<void(WizardHarness&)> inject;
    // Files that keep their earlier content; every other earlier file is replaced by the new one.
    std::vector<std::string> kept;
    const char* pageAfterInstall;  // where the Install click leaves the wizard
    std::string boxShown;          // "" when the run shows nothing
    bool recordWritten;
    DialogKind boxKind = DialogKind::Error;
};

TEST(InstallFaults, EachFaultEndsAsDefinedAndNothingEarlierIsLost) {
    int failedWrites = 0;
    const std::vector<Fault> faults = {
        {"the disk fills in the middle of an entry",
         [&](WizardHarness& h) {
             h.fileSystem.writeFault = [&](const std::string& target, std::uint64_t written) -> OsError {
                 if (!endsWith(target, "Velmora.exe") || written == 0) return 0;
                 ++failedWrites;
                 return os_error::kDiskFull;
             };
         },
         {in("Velmora.exe")},
         "tsTherapist",
         "",
         true},
        {"every write of a product file fails",
         [&](WizardHarness& h) {
             h.fileSystem.writeFault = [&](const std::string& target, std::uint64_t) -> OsError {
                 if (endsWith(target, "MainProgramList.txt")) return 0;  // without it the run stops at once
                 ++failedWrites;
                 return os_error::kWriteFault;
             };
         },
         {in("Velmora.exe"), in("VLTools.exe"), in("Reports\\Invoice.rpt"), inWindows("VLRemove.exe")},
         "tsTherapist",
         "",
         true},
        {"a target file is read-only",
         [](WizardHarness& h) {
             h.fileSystem.setAttributes(in("VLTools.exe"), file_attr::kReadOnly | file_attr::kArchive);
         },
         {in("VLTools.exe")},
         "tsTherapist",
         "",
         true},
        {"another program holds a target file open, and the user goes on without it",
         [](WizardHarness& h) {
             h.fileHolders.hold(inWindows("VLRemove.exe"), "VLRemove", false);
             h.driver.answerNext(DialogAnswer::Yes);
         },
         {inWindows("VLRemove.exe")},
         "tsTherapist",
         "Another program holds these files open, so Setup cannot replace them:\r\n\r\nC:\\windows\\VLRemove.exe"
         "\r\n\r\nGo on without them? Click No to look again once you have closed the program.",
         true,
         DialogKind::Confirmation},
        {"the record key cannot be created",
         [](WizardHarness& h) { h.registry.denyCreate = true; },
         {},
         "tsInstallFiles",
         "Failed to create key \\Software\\Velmora.",
         false},
        {"regsvr32 is missing",
         [](WizardHarness& h) {
             h.launcher.onStart = [](const LaunchRequest&) -> OsResult<std::uint32_t> {
                 return osFailure(os_error::kFileNotFound);
             };
         },
         {},
         "tsTherapist",
         "",
         true},
    };

    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        failedWrites = 0;
        WizardHarness h;
        h.fileSystem.writeFile("C:\\Dist\\Setup.zip", setupArchive(h.services->archivePassword));
        for (const auto& [path, content] : earlierFiles()) h.fileSystem.writeFile(path, content);
        TfmMain& form = h.start();
        fault.inject(h);

        h.driver.click("btNext");
        h.driver.click("cbAcceptLicense");
        h.driver.click("btNext");
        h.driver.click("btNext");  // Install

        EXPECT_EQ(form.pcSetup.activePage()->name(), fault.pageAfterInstall);
        if (fault.boxShown.empty()) {
            EXPECT_TRUE(h.driver.dialogs().empty()) << h.driver.dialogs().front().text;
        } else {
            ASSERT_EQ(h.driver.dialogs().size(), 1u);
            EXPECT_EQ(h.driver.dialogs().front().kind, fault.boxKind);
            EXPECT_EQ(h.driver.dialogs().front().text, fault.boxShown);
        }
        EXPECT_EQ(h.registry.key("Software\\Velmora") != nullptr, fault.recordWritten);
        if (h.fileSystem.writeFault) {
            EXPECT_GT(failedWrites, 0) << "the fault never struck";
        }

        const auto replaced = newFiles();
        for (const auto& [path, earlier] : earlierFiles()) {
            const bool kept = std::find(fault.kept.begin(), fault.kept.end(), path) != fault.kept.end();
            EXPECT_EQ(h.fileSystem.readFile(path), kept ? earlier : replaced.at(path)) << path;
        }
        // No partial or temporary file anywhere: exactly the product's files and the run's own.
        std::vector<std::string> expected = {"C:\\PROGRAM FILES\\VELMORA\\DEMODB.MDB",
                                             "C:\\PROGRAM FILES\\VELMORA\\REPORTS\\INVOICE.RPT",
                                             "C:\\PROGRAM FILES\\VELMORA\\TEMP\\MAINPROGRAMLIST.TXT",
                                             "C:\\PROGRAM FILES\\VELMORA\\VELMORA.EXE",
                                             "C:\\PROGRAM FILES\\VELMORA\\VL_DATA.MDB",
                                             "C:\\PROGRAM FILES\\VELMORA\\VLTOOLS.EXE"};
        if (fault.kept.size() == earlierFiles().size()) {  // nothing written: no demodb.mdb, no vl_data.mdb
            expected = {"C:\\PROGRAM FILES\\VELMORA\\REPORTS\\INVOICE.RPT",
                        "C:\\PROGRAM FILES\\VELMORA\\TEMP\\MAINPROGRAMLIST.TXT",
                        "C:\\PROGRAM FILES\\VELMORA\\VELMORA.EXE", "C:\\PROGRAM FILES\\VELMORA\\VLTOOLS.EXE"};
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(filesUnder(h.fileSystem, kInstallDir), expected);
        EXPECT_EQ(filesUnder(h.fileSystem, kWindowsDir), std::vector<std::string>{"C:\\WINDOWS\\VLREMOVE.EXE"});
    }
}

}  // namespace
}  // namespace velmora
