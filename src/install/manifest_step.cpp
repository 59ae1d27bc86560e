// The install run's manifest-driven part: temp folder, manifest, and each line's folder and entries.
#include "install/manifest_step.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "common/ascii.h"
#include "common/product.h"
#include "install/overwrite.h"
#include "platform/link_check.h"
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
        : fileSystem_(fileSystem),
          observer_(observer) {}

    void confirmOverwrite(std::string& path, bool& confirm) override {
        uzSetupConfirmOverwrite(fileSystem_, path, confirm);
    }
    void meterChanged(int blocks) override { observer_.meterChanged(blocks); }
    void entryDone(const zip::EntryOutcome& outcome) override { observer_.entryDone(outcome); }

private:
    FileSystem& fileSystem_;
    ManifestStepObserver& observer_;
};

// The manifest's extraction into the temp folder: whether it wrote the copy the run reads, which
// is the run's own working file, written without the read-only bit an archive may store for it,
// so that the cleanup and the next run can delete and replace it.
class ManifestExtraction : public StepExtraction {
public:
    using StepExtraction::StepExtraction;

    std::uint32_t attributesToGive(const zip::EntryOutcome&, std::uint32_t restored) override {
        return restored & ~file_attr::kReadOnly;
    }
    void entryDone(const zip::EntryOutcome& outcome) override {
        wroteCopy_ = wroteCopy_ || outcome.extracted;
        StepExtraction::entryDone(outcome);
    }
    bool wroteCopy() const { return wroteCopy_; }

private:
    bool wroteCopy_ = false;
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
            // A link in its place would have the manifest written, and the cleanup delete, where
            // it leads: it is refused as a temp folder that cannot be made.
            if (const auto link = firstLinkBelow(in_.fileSystem, in_.installDir, tempFolder_)) {
                observer_.linkRefused(*link);
                throw FatalInstallStop{FatalStop::TempFolder};
            }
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
        for (const LeftoverOutcome& leftover : removeStagedLeftovers(in_.fileSystem, folder))
            observer_.leftoverFound(leftover);
    }

    // The run reads only the copy this extraction wrote from this archive: a copy left by an
    // earlier run, or put there by anyone, is deleted first, and one that is still there
    // (read-only, held open) is never read. A link in its place is not deleted (under Wine that
    // deletes the file it leads to); the extraction's commit replaces the link itself.
    void extractManifest() {
        FileSystem& fileSystem = in_.fileSystem;
        const bool linked = linkAt(fileSystem, manifestCopy_).has_value();
        const OsError removal = linked ? os_error::kReparsePointEncountered : fileSystem.deleteFile(manifestCopy_);
        ManifestExtraction extraction(fileSystem, observer_);
        in_.unzipper.setBaseDirectory(tempFolder_);
        in_.unzipper.extractFiles(product::kManifestName, extraction);
        observer_.manifestExtracted();
        // Not written now: the open error, with the reason the earlier copy stayed, if it did.
        if (!extraction.wroteCopy()) throw openError(removal == os_error::kSuccess ? os_error::kFileNotFound : removal);
    }

    // The file-open error of the manifest's copy, as a string list's load gives it.
    Error openError(OsError error) const {
        return Error("Cannot open file \"" + manifestCopy_ + "\". " + in_.fileSystem.describeError(error));
    }

    // Windows editors save the manifest in UTF-8 or in the system's ANSI code page; a folder or
    // mask read in the wrong one would name files that are not there.
    ManifestText readManifestText() {
        FileSystem& fileSystem = in_.fileSystem;
        const auto opened = fileSystem.openForReading(manifestCopy_);
        if (!opened) throw openError(opened.error());
        const OsResult<std::string> bytes = readAll(**opened);
        if (!bytes)
            throw Error("Cannot read file \"" + manifestCopy_ + "\". " + fileSystem.describeError(bytes.error()));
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
        if (line.windowsFolder()) return true;
        // Neither the folder nor one on the way to it below the install directory may be a link:
        // its files would land, and its leftovers be deleted, where it leads.
        if (const auto link = firstLinkBelow(in_.fileSystem, in_.installDir, target)) {
            observer_.linkRefused(*link);
            observer_.folderNotMade(line, target, os_error::kReparsePointEncountered);
            return false;
        }
        if (in_.fileSystem.isDirectory(target)) return true;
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
