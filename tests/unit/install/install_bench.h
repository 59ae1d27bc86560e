// A wizard shown on the in-memory machine with a setup archive in the distribution folder and
// the install directory made and settled, for the install run's tests.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/wizard_harness.h"
#include "support/zip_writer.h"

namespace velmora::testing::install_bench {

constexpr const char* kArchivePath = "C:\\Dist\\Setup.zip";
constexpr const char* kInstallDir = "C:\\Program Files\\Velmora";
constexpr const char* kTempDir = "C:\\Program Files\\Velmora\\temp";
constexpr const char* kManifestCopy = "C:\\Program Files\\Velmora\\temp\\MainProgramList.txt";
constexpr const char* kPassword = "pw";  // the harness's ArchivePassword

inline std::string in(const std::string& name) { return std::string(kInstallDir) + "\\" + name; }

// A setup archive: the manifest (in a folder of its own, encrypted like the rest) and the files.
inline std::string setupArchive(const std::string& manifest, std::vector<ZipEntry> files = {}) {
    ZipWriter zip;
    zip.add(ZipEntry::file("Setup/MainProgramList.txt", manifest).deflated().encrypted(kPassword));
    for (ZipEntry& file : files) zip.add(std::move(file));
    return zip.bytes();
}

// The wizard shown, with the setup archive in the distribution folder (when given).
class InstallBench {
public:
    explicit InstallBench(const std::optional<std::string>& archive) {
        if (archive) h.fileSystem.writeFile(kArchivePath, *archive);
        h.fileSystem.makeFolders(kInstallDir);
        form = &h.start();
        form->FInstallDir = kInstallDir;
    }

    // Runs the install run on the file page as the Next click does: an error ends it and is shown.
    void run() {
        form->pcSetup.setActivePage(form->tsInstallFiles);
        h.application.runHandler([this] { form->RunInstallation(); });
    }

    bool recordWritten() { return h.registry.key("Software\\Velmora") != nullptr; }
    bool anyLaterStep() { return !h.shellLinks.saved.empty() || !h.launcher.starts.empty() || recordWritten(); }

    WizardHarness h;
    TfmMain* form = nullptr;
};

}  // namespace velmora::testing::install_bench
