// The install run: the manifest step, the product database, links, registration and the
// installation record, as one linear list of steps on the file-installation page.
#include "install/install_run.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/product.h"
#include "host/installation_record.h"
#include "host/uninstall_entry.h"
#include "install/component_registration.h"
#include "install/link_steps.h"
#include "install/manifest_step.h"
#include "install/product_database.h"
#include "install/step_outcomes.h"

namespace velmora::install {

namespace {

// The bar's fixed steps besides the manifest lines: loading the manifest, the desktop links, the
// program group, and one that is never taken, so the bar always stops short of full.
constexpr int kFixedProgressSteps = 4;

// The run itself, and what it hears of the manifest step: the step's news goes to the progress
// sink and the log, and a folder that cannot be made ends the program. What a step leaves undone
// is counted in the outcome's tally as it is logged.
class InstallRun : private ManifestStepObserver {
public:
    InstallRun(const InstallPlan& plan, InstallPorts& ports, InstallProgress& progress)
        : plan_(plan),
          ports_(ports),
          progress_(progress),
          fileSystem_(ports.fileSystem) {}

    InstallOutcome run() {
        startProgress();
        noteWhereTheInstallDirectoryIs();
        runManifestStep({fileSystem_, ports_.unzipper, ports_.ansiCodePage, plan_.installDir, plan_.folders.windows},
                        *this);
        makeProductDatabase();
        makeLinks();
        registerComponents();
        // The record marks the product as installed, so it is written only once everything
        // before it is in place; Windows' list of programs learns of it right after.
        writeInstallationRecord();
        writeUninstallEntry();
        // Last, once the tally is whole: a record that claims what did not happen would keep a
        // rerun from completing it.
        markInstallationRecord();
        noteTally();
        return outcome_;
    }

private:
    void startProgress() {
        progress_.resetOverall();
        progress_.showCurrentProcess("Compiling list of files to install...");
    }

    // The install directory is where the user said it is, a link or not; the log says where that
    // is on the disk when the two differ.
    void noteWhereTheInstallDirectoryIs() {
        const auto inspected = fileSystem_.inspect(plan_.installDir);
        if (!inspected || inspected->finalPath.empty() ||
            ascii::equalIgnoringCase(inspected->finalPath, plan_.installDir))
            return;
        progress_.noteStep("install directory: " + plan_.installDir + " is " + inspected->finalPath + " on the disk");
    }

    void tempFolderMade() override { progress_.noteStep("temp folder: created"); }

    void linkRefused(const FoundLink& link) override {
        progress_.noteStep("folder " + describeLink(link) + ": nothing is written or deleted through it");
    }

    void meterChanged(int blocks) override {
        progress_.showItemMeter(blocks);
        progress_.letMessagesRun();
    }

    void entryDone(const zip::EntryOutcome& entry) override {
        progress_.noteStep(entry.extracted ? "extracted " + entry.storedName + " -> " + entry.targetPath
                                           : "skipped " + entry.storedName + ": " + entry.reason);
        // The manifest's own copies in the temp folder are the run's working files, not the
        // product's: one that fails is logged, and one that cannot be read stops the run. A folder
        // entry is no file.
        if (inLine_ && !entry.extracted && entry.problem != zip::EntryProblem::directory)
            ++outcome_.notDone.filesNotInstalled;
        // A later entry of the same flat name replaces an earlier one's file.
        if (inLine_ && entry.extracted) installedSizes_[ascii::toUpper(entry.targetPath)] = entry.size;
    }

    void manifestExtracted() override { progress_.letMessagesRun(); }

    void manifestRead(const ManifestText& text, const Manifest& manifest) override {
        if (text.fromAnsiCodePage)
            progress_.noteStep("manifest: read in code page " + std::to_string(ports_.ansiCodePage.number()));
        if (text.cut) progress_.noteStep("manifest: " + describeTextCut(*text.cut) + ": nothing after it is read");
        progress_.noteStep("manifest: " + std::to_string(manifest.lineCount) + " lines, " +
                           std::to_string(manifest.entries.size()) + " with a target");
        planProgress(manifest);
        progress_.showCurrentProcess("Installing Velmora Program Files...");
        // Before the first line's extraction: a file another program holds open would be left as
        // it was.
        settleHeldFiles(filesToReplace(manifest, ports_.unzipper, plan_.installDir, plan_.folders.windows, fileSystem_),
                        plan_.heldFiles, ports_.fileHolders, progress_);
    }

    void planProgress(const Manifest& manifest) {
        const std::size_t lines = std::min<std::size_t>(manifest.lineCount, INT_MAX - kFixedProgressSteps);
        progress_.setOverallSteps(static_cast<int>(lines) + kFixedProgressSteps);
        progress_.advanceOverall();
    }

    void folderNotMade(const ManifestEntry&, const std::string&, OsError) override {
        throw FatalInstallStop{FatalStop::InstallFolders};
    }

    void lineStarted(const ManifestEntry&, const std::string&) override { inLine_ = true; }

    void windowsFolderNotReported(const ManifestEntry& line, std::size_t filesSelected) override {
        progress_.noteStep("manifest line " + std::to_string(line.line) + ": " + line.folder + " not installed (" +
                           countOf(filesSelected, "file", "files") + "): " + folderNotReported("Windows"));
        outcome_.notDone.filesNotInstalled += static_cast<int>(std::min<std::size_t>(filesSelected, INT_MAX));
    }

    void leftoverFound(const LeftoverOutcome& leftover) override {
        progress_.noteStep(logLineOf(leftover, fileSystem_));
    }

    void lineDone(const ManifestEntry&) override {
        inLine_ = false;
        progress_.advanceOverall();
        progress_.letMessagesRun();
    }

    // A failed copy (a missing template, a full disk) is not shown: the run goes on without it,
    // and the log says why.
    void makeProductDatabase() {
        const DatabaseOutcome database = installProductDatabase(fileSystem_, ports_.clock, plan_.installDir,
                                                                plan_.demoData, progress_);
        const std::string step = std::string("database: ") + (product::kDatabaseFile + 1) + " from " +
                                 databaseTemplateName(plan_.demoData);
        // Named as kept only once it is there, with the companions that went with it.
        if (!database.keptAs.empty()) {
            std::string kept = std::string("database: existing ") + (product::kDatabaseFile + 1) + " backed up as " +
                               database.keptAs;
            for (const std::string& companion : database.keptCompanions) kept += ", with " + companion;
            progress_.noteStep(kept);
        }
        progress_.noteStep(step + (database.copied ? ": copied" : ": failed: " + database.failure));
        outcome_.keptDatabase = database.keptAs;
        outcome_.notDone.databaseNotCopied = !database.copied;
        if (database.copied) {
            const auto copy = fileSystem_.openForReading(plan_.installDir + product::kDatabaseFile);
            if (copy) installedSizes_[ascii::toUpper(plan_.installDir + product::kDatabaseFile)] = (*copy)->size();
        }
    }

    void makeLinks() {
        progress_.showCurrentProcess("Creating Start Menu & Desktop Links...");
        const LinkPlan links{plan_.installDir, plan_.folders, plan_.links};
        std::vector<LinkOutcome> outcomes;
        makeStartupLink(links, fileSystem_, ports_.shellLinks, outcomes);
        makeDesktopLinks(links, fileSystem_, ports_.shellLinks, outcomes);
        progress_.advanceOverall();
        noteEach(outcomes, ports_.shellLinks, linkMade, outcome_.notDone.linksNotMade);
        outcomes.clear();
        // Noted before a group that raises, so the log holds every link made until then.
        makeProgramGroup(links, fileSystem_, ports_.shellLinks, outcomes);
        noteEach(outcomes, ports_.shellLinks, linkMade, outcome_.notDone.linksNotMade);
        progress_.advanceOverall();
    }

    void registerComponents() {
        progress_.showCurrentProcess("Registering Components...");
        noteEach(install::registerComponents(plan_.installDir, plan_.folders.system, fileSystem_, ports_.launcher),
                 ports_.launcher, componentRegistered, outcome_.notDone.componentsNotRegistered);
        // After the outcomes are noted, so that the log holds them when this raises.
        makeInstallDirCurrentAgain(plan_.installDir, fileSystem_);
    }

    void writeInstallationRecord() {
        const RecordWriteOutcome record = WriteInstallationRecord(plan_.installDir, ports_.registry);
        progress_.noteStep(logLineOf(record, ports_.registry));
        outcome_.notDone.recordIncomplete = !record.complete();
    }

    void writeUninstallEntry() {
        std::uint64_t installedBytes = 0;
        for (const auto& [path, size] : installedSizes_) installedBytes += size;
        const UninstallEntryOutcome entry = velmora::writeUninstallEntry(
            {plan_.installDir, plan_.folders.windows, installedBytes}, ports_.registry);
        progress_.noteStep(logLineOf(entry, ports_.registry));
        outcome_.notDone.uninstallEntryIncomplete = !entry.complete();
    }

    // A run that left parts out marks the record, so that the next start of this version installs
    // again; a run that left nothing out removes an earlier run's mark. A mark that cannot be
    // written or removed leaves the record saying what did not happen: it is counted.
    void markInstallationRecord() {
        const bool incomplete = !outcome_.notDone.empty();
        const OsError error = velmora::markInstallationRecord(incomplete, ports_.registry);
        const std::string line = markLogLine(incomplete, error, ports_.registry);
        if (!line.empty()) progress_.noteStep(line);
        if (error) outcome_.notDone.recordIncomplete = true;
    }

    // The run's last line in the log: what it left undone, or that it left nothing.
    void noteTally() {
        const InstallTally& tally = outcome_.notDone;
        progress_.noteStep(tally.empty() ? "install run: everything installed"
                                         : "install run: not installed: " + describeMissingParts(tally));
    }

    // Each outcome worded by the port that reported it; those that did not succeed are counted.
    template <typename Outcome, typename Port>
    void noteEach(const std::vector<Outcome>& outcomes, const Port& port, bool (*succeeded)(const Outcome&),
                  int& notDone) {
        for (const Outcome& outcome : outcomes) {
            progress_.noteStep(logLineOf(outcome, port));
            if (!succeeded(outcome)) ++notDone;
        }
    }

    const InstallPlan& plan_;
    InstallPorts& ports_;
    InstallProgress& progress_;
    FileSystem& fileSystem_;
    InstallOutcome outcome_;
    // Between a manifest line's start and end: an entry heard now is one of the product's files.
    bool inLine_ = false;
    // The bytes of each file this run installed, by its folded path: the entry's estimated size.
    std::map<std::string, std::uint64_t> installedSizes_;
};

}  // namespace

InstallOutcome runInstallation(const InstallPlan& plan, InstallPorts& ports, InstallProgress& progress) {
    return InstallRun(plan, ports, progress).run();
}

}  // namespace velmora::install
