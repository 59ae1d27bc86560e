// The install run: the manifest-driven extraction, the product database, links, registration
// and the installation record, as one linear list of steps on the file-installation page.
#include "install/install_run.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/product.h"
#include "host/installation_record.h"
#include "install/component_registration.h"
#include "install/link_steps.h"
#include "install/manifest.h"
#include "install/overwrite.h"
#include "install/product_database.h"
#include "install/step_outcomes.h"

namespace velmora::install {

namespace {

// The bar's fixed steps besides the manifest lines: loading the manifest, the desktop links, the
// program group, and one that is never taken, so the bar always stops short of full.
constexpr int kFixedProgressSteps = 4;

// Reads a whole file through the port; raises the file-open (or read) error with the path and
// the system's reason.
std::string readWholeFile(FileSystem& fileSystem, const std::string& path) {
    const auto opened = fileSystem.openForReading(path);
    if (!opened) throw Error("Cannot open file \"" + path + "\". " + fileSystem.describeError(opened.error()));
    InputFile& file = **opened;
    std::string bytes;
    char buffer[64 * 1024];
    for (std::uint64_t offset = 0;;) {
        const OsResult<std::size_t> got = file.readAt(offset, buffer, sizeof buffer);
        if (!got) throw Error("Cannot read file \"" + path + "\". " + fileSystem.describeError(got.error()));
        if (*got == 0) break;
        bytes.append(buffer, *got);
        offset += *got;
    }
    return bytes;
}

class InstallRun {
public:
    InstallRun(const InstallPlan& plan, InstallPorts& ports, InstallProgress& progress)
        : plan_(plan),
          ports_(ports),
          progress_(progress),
          fileSystem_(ports.fileSystem),
          unzipper_(ports.unzipper),
          tempFolder_(plan.installDir + product::kTempFolderName) {}

    InstallOutcome run() {
        wireUnzipper();
        startProgress();
        makeTempFolder();
        extractManifest();
        const Manifest manifest = loadManifest();
        planProgress(manifest);
        installProgramFiles(manifest);
        makeProductDatabase();
        makeLinks();
        registerComponents();
        // Last: the record marks the product as installed, so it is written only once
        // everything before it is in place.
        WriteInstallationRecord(plan_.installDir, ports_.registry);
        progress_.noteStep("installation record: written");
        return outcome_;
    }

private:
    void wireUnzipper() {
        FileSystem& fileSystem = fileSystem_;
        unzipper_.onConfirmOverwrite = [&fileSystem](std::string& path, bool& confirm) {
            uzSetupConfirmOverwrite(fileSystem, path, confirm);
        };
        InstallProgress& progress = progress_;
        unzipper_.onMeterChange = [&progress](int blocks) {
            progress.showItemMeter(blocks);
            progress.letMessagesRun();
        };
        unzipper_.onEntryDone = [&progress](const zip::EntryOutcome& entry) {
            progress.noteStep(entry.extracted ? "extracted " + entry.storedName + " -> " + entry.targetPath
                                              : "skipped " + entry.storedName + ": " + entry.reason);
        };
    }

    void startProgress() {
        progress_.resetOverall();
        progress_.showCurrentProcess("Compiling list of files to install...");
    }

    void makeTempFolder() {
        if (fileSystem_.isDirectory(tempFolder_)) return;
        if (fileSystem_.createDirectory(tempFolder_) == os_error::kSuccess) {
            progress_.noteStep("temp folder: created");
            return;
        }
        throw FatalInstallStop{FatalStop::TempFolder};
    }

    void extractManifest() {
        // A copy left by an earlier run that stopped must not stand in for this archive's
        // manifest when its extraction fails now. The result is not checked: usually there is
        // nothing to delete, and a copy that cannot be deleted leaves things as they were.
        fileSystem_.deleteFile(manifestPath());
        unzipper_.setBaseDirectory(tempFolder_);
        unzipper_.extractFiles(product::kManifestName);
        progress_.letMessagesRun();
    }

    // Windows editors save the manifest in UTF-8 or in the system's ANSI code page; a folder or
    // mask read in the wrong one would name files that are not there.
    Manifest loadManifest() {
        const AnsiCodePage* ansiCodePage = ports_.ansiCodePage;
        const std::optional<ManifestText> text =
            decodeManifest(readWholeFile(fileSystem_, manifestPath()), ansiCodePage);
        if (!text) {
            const std::string codePage = ansiCodePage ? " " + std::to_string(ansiCodePage->number()) : std::string();
            throw Error("Cannot read file \"" + manifestPath() + "\". Its text is neither UTF-8 nor in the system's code page" +
                        codePage + ".");
        }
        if (text->fromAnsiCodePage)
            progress_.noteStep("manifest: read in code page " + std::to_string(ansiCodePage->number()));
        Manifest manifest = readManifest(text->utf8);
        progress_.noteStep("manifest: " + std::to_string(manifest.lineCount) + " lines, " +
                           std::to_string(manifest.entries.size()) + " with a target");
        return manifest;
    }

    void planProgress(const Manifest& manifest) {
        const std::size_t lines = std::min<std::size_t>(manifest.lineCount, INT_MAX - kFixedProgressSteps);
        progress_.setOverallSteps(static_cast<int>(lines) + kFixedProgressSteps);
        progress_.advanceOverall();
    }

    void installProgramFiles(const Manifest& manifest) {
        progress_.showCurrentProcess("Installing Velmora Program Files...");
        for (const ManifestEntry& entry : manifest.entries) {
            if (entry.windowsFolder() && plan_.folders.windows.empty()) {
                // An empty base folder would put the files into the current folder or a root.
                progress_.noteStep("manifest line " + std::to_string(entry.line) + ": " + entry.folder +
                                   " not installed: " + folderNotReported("Windows"));
            } else {
                unzipper_.setBaseDirectory(targetFolderOf(entry));
                unzipper_.extractFiles(entry.mask);
            }
            progress_.advanceOverall();
            progress_.letMessagesRun();
        }
    }

    // The Windows folder is taken as the host reported it; any other folder is made here, one
    // level only, so a nested folder needs an earlier line that makes its parent.
    std::string targetFolderOf(const ManifestEntry& entry) {
        if (entry.windowsFolder()) return plan_.folders.windows;
        const std::string target = plan_.installDir + entry.folder;
        if (!fileSystem_.isDirectory(target) && fileSystem_.createDirectory(target) != os_error::kSuccess)
            throw FatalInstallStop{FatalStop::InstallFolders};
        return target;
    }

    // A failed copy (a missing template, a full disk) is not shown: the run goes on without it,
    // and the log says why.
    void makeProductDatabase() {
        const DatabaseOutcome database =
            InstallProductDatabase(fileSystem_, ports_.clock, plan_.installDir, plan_.demoData);
        const std::string step = std::string("database: ") + (product::kDatabaseFile + 1) + " from " +
                                 DatabaseTemplateName(plan_.demoData);
        if (!database.keptAs.empty())
            progress_.noteStep(std::string("database: existing ") + (product::kDatabaseFile + 1) + " backed up as " +
                               database.keptAs);
        progress_.noteStep(step + (database.copied ? ": copied" : ": failed: " + database.failure));
        outcome_.keptDatabase = database.keptAs;
    }

    void makeLinks() {
        progress_.showCurrentProcess("Creating Start Menu & Desktop Links...");
        const LinkPlan links{plan_.installDir, plan_.folders, plan_.links};
        std::vector<LinkOutcome> outcomes;
        MakeStartupLink(links, fileSystem_, ports_.shellLinks, outcomes);
        MakeDesktopLinks(links, fileSystem_, ports_.shellLinks, outcomes);
        progress_.advanceOverall();
        noteEach(outcomes, ports_.shellLinks);
        outcomes.clear();
        // Noted before a group that raises, so the log holds every link made until then.
        MakeProgramGroup(links, fileSystem_, ports_.shellLinks, outcomes);
        noteEach(outcomes, ports_.shellLinks);
        progress_.advanceOverall();
    }

    void registerComponents() {
        progress_.showCurrentProcess("Registering Components...");
        noteEach(RegisterComponents(plan_.installDir, plan_.folders.system, fileSystem_, ports_.launcher), ports_.launcher);
    }

    // Each outcome worded by the port that reported it.
    template <typename Outcome, typename Port>
    void noteEach(const std::vector<Outcome>& outcomes, const Port& port) {
        for (const Outcome& outcome : outcomes) progress_.noteStep(logLineOf(outcome, port));
    }

    std::string manifestPath() const { return tempFolder_ + "\\" + product::kManifestName; }

    const InstallPlan& plan_;
    InstallPorts& ports_;
    InstallProgress& progress_;
    FileSystem& fileSystem_;
    zip::Unzipper& unzipper_;
    const std::string tempFolder_;
    InstallOutcome outcome_;
};

}  // namespace

InstallOutcome runInstallation(const InstallPlan& plan, InstallPorts& ports, InstallProgress& progress) {
    return InstallRun(plan, ports, progress).run();
}

}  // namespace velmora::install
