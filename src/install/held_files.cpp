// The product's files that another program holds open, found and settled before the extraction.
#include "install/held_files.h"

#include <memory>
#include <set>

#include "common/ascii.h"
#include "install/manifest_step.h"
#include "install/step_outcomes.h"

namespace velmora::install {

namespace {

std::vector<std::string> heldAmong(const std::vector<std::string>& files, FileHolders& holders) {
    std::vector<std::string> held;
    for (const std::string& file : files)
        if (holders.heldByAnother(file)) held.push_back(file);
    return held;
}

void noteHeld(const std::vector<std::string>& held, InstallProgress& progress) {
    for (const std::string& file : held) progress.noteStep("held open by another program: " + file);
}

void askToClose(const std::vector<std::string>& held, FileHolders& holders, InstallProgress& progress) {
    const CloseRequest request = holders.askHoldersToClose(held);
    std::string asked;
    for (const std::string& program : request.programs) asked += (asked.empty() ? "" : ", ") + program;
    std::string line = "closing applications: asked " + (asked.empty() ? "the programs that hold them" : asked) +
                       " to close";
    if (request.error) line += ": failed: " + describeStepFailure(request.error, holders.describeError(request.error));
    progress.noteStep(line);
}

}  // namespace

std::vector<std::string> filesToReplace(const Manifest& manifest, const zip::Unzipper& unzipper,
                                        const std::string& installDir, const std::string& windowsFolder,
                                        FileSystem& fileSystem) {
    std::vector<std::string> files;
    std::set<std::string> seen;  // folded as the system compares names
    for (const ManifestEntry& line : manifest.entries) {
        const std::string folder = targetFolderOf(line, installDir, windowsFolder);
        if (folder.empty() || !fileSystem.isDirectory(folder)) continue;  // nothing there to replace yet
        // Opened as the extraction opens it: one listing answers for every name where the system
        // gives one, not a question to the system per name.
        const std::unique_ptr<TargetFolder> target = fileSystem.openTargetFolder(folder);
        for (const std::string& name : unzipper.fileNamesSelectedBy(line.mask)) {
            if (!target->contains(name)) continue;
            std::string path = target->pathOf(name);
            if (seen.insert(ascii::toUpper(path)).second) files.push_back(std::move(path));
        }
    }
    return files;
}

std::vector<std::string> settleHeldFiles(const std::vector<std::string>& files, HeldFilesRoad road,
                                         FileHolders& holders, InstallProgress& progress) {
    std::vector<std::string> held = heldAmong(files, holders);
    bool askedToClose = false;
    while (!held.empty()) {
        noteHeld(held, progress);
        if (road == HeldFilesRoad::AskTheUser) {
            if (!progress.lookAgainAtHeldFiles(held)) break;
        } else if (road == HeldFilesRoad::AskHoldersToClose && !askedToClose) {
            askToClose(held, holders, progress);
            askedToClose = true;
        } else {
            break;
        }
        held = heldAmong(files, holders);
        if (held.empty()) progress.noteStep("no file is held open any more");
    }
    if (!held.empty()) progress.noteStep("going on: the files held open stay as they are");
    return held;
}

}  // namespace velmora::install
