// The install run's manifest-driven part: temp folder, manifest, and each line's folder and entries.
#include "install/manifest_step.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "common/ascii.h"
#include "common/product.h"
#include "install/overwrite.h"
#include "platform/whole_file.h"
#include "zip/archive.h"
#include "zip/entry_rules.h"
#include "zip/mask.h"

namespace velmora::install {

namespace {

// The unzipper's overwrite question answered as the install run answers it; the meter and the
// outcomes passed on to the step's observer.
class StepExtraction : public zip::ExtractionObserver {
public:
    StepExtraction(FileSystem& fileSystem, ManifestStepObserver& observer)
        : fileSystem_(fileSystem), observer_(observer) {}

    void confirmOverwrite(std::string& path, bool& confirm) override {
        uzSetupConfirmOverwrite(fileSystem_, path, confirm);
    }
    void meterChanged(int blocks) override { observer_.meterChanged(blocks); }
    void entryDone(const zip::EntryOutcome& outcome) override { observer_.entryDone(outcome); }

private:
    FileSystem& fileSystem_;
    ManifestStepObserver& observer_;
};

// The files `maskText` selects in the archive at `archivePath`, folder entries aside: what a line
// with that mask would install. The unzipper extracts what it selects and counts nothing, so the
// archive's directory is read again; only a line that installs nothing needs this.
std::size_t filesSelectedBy(FileSystem& fileSystem, const std::string& archivePath, const std::string& maskText) {
    const std::unique_ptr<zip::Archive> archive = zip::Archive::open(fileSystem, archivePath);
    const zip::MaskList mask(maskText);
    const std::vector<zip::CentralEntry>& entries = archive->entries();
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const zip::CentralEntry& entry) {
        return mask.selects(entry.name) && !zip::isFolderEntry(entry);
    }));
}

class ManifestStep {
public:
    ManifestStep(const ManifestStepInputs& inputs, ManifestStepObserver& observer)
        : in_(inputs),
          observer_(observer),
          extraction_(inputs.fileSystem, observer),
          tempFolder_(tempFolderOf(inputs.installDir)),
          manifestCopy_(manifestCopyOf(inputs.installDir)) {}

    void run() {
        makeTempFolder();
        extractManifest();
        const ManifestText text = readManifestText();
        const Manifest manifest = readManifest(text.utf8);
        observer_.manifestRead(text, manifest);
        for (const ManifestEntry& line : manifest.entries) installLine(line);
    }

private:
    void makeTempFolder() {
        if (in_.fileSystem.isDirectory(tempFolder_)) {
            removeLeftovers(tempFolder_);
            return;
        }
        if (in_.fileSystem.createDirectory(tempFolder_) != os_error::kSuccess)
            throw FatalInstallStop{FatalStop::TempFolder};
        observer_.tempFolderMade();
    }

    // Once per folder (lines often share one), before the run writes there.
    void removeLeftovers(const std::string& folder) {
        if (!sweptFolders_.insert(ascii::toUpper(folder)).second) return;
        for (const LeftoverOutcome& leftover : RemoveStagedLeftovers(in_.fileSystem, folder))
            observer_.leftoverFound(leftover);
    }

    void extractManifest() {
        // A copy left by an earlier run that stopped must not stand in for this archive's
        // manifest when its extraction fails now. The result is not checked: usually there is
        // nothing to delete, and a copy that cannot be deleted leaves things as they were.
        in_.fileSystem.deleteFile(manifestCopy_);
        in_.unzipper.setBaseDirectory(tempFolder_);
        in_.unzipper.extractFiles(product::kManifestName, extraction_);
        observer_.manifestExtracted();
    }

    // Windows editors save the manifest in UTF-8 or in the system's ANSI code page; a folder or
    // mask read in the wrong one would name files that are not there.
    ManifestText readManifestText() {
        FileSystem& fileSystem = in_.fileSystem;
        const auto opened = fileSystem.openForReading(manifestCopy_);
        if (!opened)
            throw Error("Cannot open file \"" + manifestCopy_ + "\". " + fileSystem.describeError(opened.error()));
        const OsResult<std::string> bytes = readAll(**opened);
        if (!bytes) throw Error("Cannot read file \"" + manifestCopy_ + "\". " + fileSystem.describeError(bytes.error()));
        std::optional<ManifestText> text = decodeManifest(*bytes, in_.ansiCodePage);
        if (!text)
            throw ManifestNotText("Cannot read file \"" + manifestCopy_ +
                                  "\". Its text is neither UTF-8 nor in the system's code page " +
                                  std::to_string(in_.ansiCodePage.number()) + ".");
        return std::move(*text);
    }

    void installLine(const ManifestEntry& line) {
        const std::string target = targetFolderOf(line, in_.installDir, in_.windowsFolder);
        observer_.lineStarted(line, target);
        if (line.windowsFolder() && in_.windowsFolder.empty()) {
            // An empty base folder would put the files into the current folder or a root.
            observer_.windowsFolderNotReported(line,
                                               filesSelectedBy(in_.fileSystem, in_.unzipper.fileName(), line.mask));
        } else if (folderMade(line, target)) {
            removeLeftovers(target);
            in_.unzipper.setBaseDirectory(target);
            in_.unzipper.extractFiles(line.mask, extraction_);
        }
        observer_.lineDone(line);
    }

    // The Windows folder is taken as the host reported it; any other folder is made here, one
    // level only, so a nested folder needs an earlier line that makes its parent.
    bool folderMade(const ManifestEntry& line, const std::string& target) {
        if (line.windowsFolder() || in_.fileSystem.isDirectory(target)) return true;
        const OsError error = in_.fileSystem.createDirectory(target);
        if (error == os_error::kSuccess) return true;
        observer_.folderNotMade(line, target, error);
        return false;
    }

    const ManifestStepInputs& in_;
    ManifestStepObserver& observer_;
    StepExtraction extraction_;
    const std::string tempFolder_;
    const std::string manifestCopy_;
    std::set<std::string> sweptFolders_;  // folded as the system compares names
};

}  // namespace

std::string tempFolderOf(const std::string& installDir) { return installDir + product::kTempFolderName; }

std::string manifestCopyOf(const std::string& installDir) {
    return tempFolderOf(installDir) + "\\" + product::kManifestName;
}

std::string targetFolderOf(const ManifestEntry& line, const std::string& installDir, const std::string& windowsFolder) {
    return line.windowsFolder() ? windowsFolder : installDir + line.folder;
}

void runManifestStep(const ManifestStepInputs& inputs, ManifestStepObserver& observer) {
    ManifestStep(inputs, observer).run();
}

}  // namespace velmora::install
