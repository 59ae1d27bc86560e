// The install run: the manifest-driven extraction, the product database, links, registration
// and the installation record, as one linear list of steps on the file-installation page.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/error.h"
#include "common/product.h"
#include "host/installation_record.h"
#include "install/link_steps.h"
#include "install/manifest.h"
#include "install/overwrite.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

constexpr const char* kManifestName = "MainProgramList.txt";
constexpr const char* kDemoTemplateName = "\\demodb.mdb";
constexpr const char* kBlankTemplateName = "\\blankdb.mdb";

constexpr const char* kTempFolderFailure =
    "The setup program encountered an error and will be closed.\r\nError Code 1032";
constexpr const char* kFolderFailureCaption = "Error";
constexpr const char* kFolderFailure = "Setup Program Experienced Problems Creating Installation Folders";

// The bar's fixed steps besides the manifest lines: loading the manifest, the desktop links, the
// program group, and one that is never taken, so the bar always stops short of full.
constexpr int kFixedProgressSteps = 4;

// Reads a whole file through the port; raises the file-open (or read) error with the path and
// the system's reason.
std::string readWholeFile(FileSystem& fileSystem, const std::string& path) {
    OsError error = 0;
    std::unique_ptr<InputFile> file = fileSystem.openForReading(path, error);
    if (!file) throw Error("Cannot open file \"" + path + "\". " + describeOsError(error));
    std::string bytes;
    char buffer[64 * 1024];
    for (std::uint64_t offset = 0;;) {
        const std::optional<std::size_t> got = file->readAt(offset, buffer, sizeof buffer, error);
        if (!got) throw Error("Cannot read file \"" + path + "\". " + describeOsError(error));
        if (*got == 0) break;
        bytes.append(buffer, *got);
        offset += *got;
    }
    return bytes;
}

class InstallRun {
public:
    explicit InstallRun(TfmMain& form)
        : form_(form), fileSystem_(form.services().fileSystem), tempFolder_(form.FInstallDir + product::kTempFolderName) {}

    void run() {
        wireUnzipper();
        startProgress();
        makeTempFolder();
        extractManifest();
        const install::Manifest manifest = loadManifest();
        planProgress(manifest);
        installProgramFiles(manifest);
        makeProductDatabase();
        makeLinks();
        form_.noteInstallStep("links: made");
        registerComponents();
        form_.noteInstallStep("components: registered");
        // Last: the record marks the product as installed, so it is written only once
        // everything before it is in place.
        WriteInstallationRecord(form_, form_.services().registry);
        form_.noteInstallStep("installation record: written");
    }

private:
    void wireUnzipper() {
        FileSystem& fileSystem = fileSystem_;
        form_.uzSetup.onConfirmOverwrite = [&fileSystem](std::string& path, bool& confirm) {
            uzSetupConfirmOverwrite(fileSystem, path, confirm);
        };
        TfmMain& form = form_;
        form_.uzSetup.onMeterChange = [&form](int blocks) {
            form.AbMeter1.setBlocks(blocks);
            form.application().processMessages();
        };
        form_.uzSetup.onEntryDone = [&form](const zip::EntryOutcome& entry) {
            form.noteInstallStep(entry.extracted ? "extracted " + entry.storedName + " -> " + entry.targetPath
                                                 : "skipped " + entry.storedName + ": " + entry.reason);
        };
    }

    void startProgress() {
        form_.pbOverall.setPosition(0);
        form_.laCurrentProcess.setCaption("Compiling list of files to install...");
    }

    void makeTempFolder() {
        if (fileSystem_.isDirectory(tempFolder_)) return;
        if (fileSystem_.createDirectory(tempFolder_) == os_error::kSuccess) {
            form_.noteInstallStep("temp folder: created");
            return;
        }
        form_.application().showError(kTempFolderFailure);
        form_.application().endAtOnce();
    }

    void extractManifest() {
        // A copy left by an earlier run that stopped must not stand in for this archive's
        // manifest when its extraction fails now. The result is not checked: usually there is
        // nothing to delete, and a copy that cannot be deleted leaves things as they were.
        fileSystem_.deleteFile(manifestPath());
        form_.uzSetup.setBaseDirectory(tempFolder_);
        form_.uzSetup.extractFiles(kManifestName);
        form_.application().processMessages();
    }

    // Windows editors save the manifest in UTF-8 or in the system's ANSI code page; a folder or
    // mask read in the wrong one would name files that are not there.
    install::Manifest loadManifest() {
        const AnsiCodePage* ansiCodePage = form_.services().ansiCodePage;
        const std::optional<install::ManifestText> text =
            install::decodeManifest(readWholeFile(fileSystem_, manifestPath()), ansiCodePage);
        if (!text) {
            const std::string codePage = ansiCodePage ? " " + std::to_string(ansiCodePage->number()) : std::string();
            throw Error("Cannot read file \"" + manifestPath() + "\". Its text is neither UTF-8 nor in the system's code page" +
                        codePage + ".");
        }
        if (text->fromAnsiCodePage)
            form_.noteInstallStep("manifest: read in code page " + std::to_string(ansiCodePage->number()));
        install::Manifest manifest = install::readManifest(text->utf8);
        form_.noteInstallStep("manifest: " + std::to_string(manifest.lineCount) + " lines, " +
                              std::to_string(manifest.entries.size()) + " with a target");
        return manifest;
    }

    void planProgress(const install::Manifest& manifest) {
        const std::size_t lines = std::min<std::size_t>(manifest.lineCount, INT_MAX - kFixedProgressSteps);
        form_.pbOverall.setMax(static_cast<int>(lines) + kFixedProgressSteps);
        advanceOverall();
    }

    void installProgramFiles(const install::Manifest& manifest) {
        form_.laCurrentProcess.setCaption("Installing Velmora Program Files...");
        for (const install::ManifestEntry& entry : manifest.entries) {
            form_.uzSetup.setBaseDirectory(targetFolderOf(entry));
            form_.uzSetup.extractFiles(entry.mask);
            advanceOverall();
            form_.application().processMessages();
        }
    }

    // The Windows folder is taken as the host reported it; any other folder is made here, one
    // level only, so a nested folder needs an earlier line that makes its parent.
    std::string targetFolderOf(const install::ManifestEntry& entry) {
        if (entry.windowsFolder()) return form_.FWindowsDir;
        const std::string target = form_.FInstallDir + entry.folder;
        if (!fileSystem_.isDirectory(target) && fileSystem_.createDirectory(target) != os_error::kSuccess) {
            form_.application().dialogs().show(DialogKind::Error, kFolderFailureCaption, kFolderFailure);
            form_.application().endAtOnce();
        }
        return target;
    }

    void makeProductDatabase() {
        const std::string& installDir = form_.FInstallDir;
        const char* templateName = form_.cbDemoData.checked() ? kDemoTemplateName : kBlankTemplateName;
        // A failed copy (a missing template, say) is ignored: the run goes on without it.
        const OsError error = fileSystem_.copyFile(installDir + templateName, installDir + product::kDatabaseFile);
        form_.noteInstallStep(std::string("database: ") + (product::kDatabaseFile + 1) + " from " + (templateName + 1) +
                              ": " + (error ? describeOsError(error) : "copied"));
    }

    void makeLinks() {
        form_.laCurrentProcess.setCaption("Creating Start Menu & Desktop Links...");
        MakeStartupLink(form_);
        MakeDesktopLinks(form_);
        advanceOverall();
        MakeProgramGroup(form_);
        advanceOverall();
    }

    void registerComponents() {
        form_.laCurrentProcess.setCaption("Registering Components...");
        RegisterComponents(form_);
    }

    void advanceOverall() { form_.pbOverall.stepBy(1); }

    std::string manifestPath() const { return tempFolder_ + "\\" + kManifestName; }

    TfmMain& form_;
    FileSystem& fileSystem_;
    const std::string tempFolder_;
};

}  // namespace

void TfmMain::RunInstallation() { InstallRun(*this).run(); }

}  // namespace velmora
