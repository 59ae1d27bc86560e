// Before the extraction: the product's files that another program holds open (a running
// Velmora.exe), found among the files the manifest will replace, named, and settled as the run's
// road says, so that a held file is not left as it was without anyone being told.
#pragma once

#include <string>
#include <vector>

#include "install/install_progress.h"
#include "install/manifest.h"
#include "platform/file_holders.h"
#include "platform/file_system.h"
#include "zip/unzipper.h"

namespace velmora::install {

// What the run does about files held open.
enum class HeldFilesRoad {
    AskTheUser,         // the wizard: a box names them, and its user looks again or goes on
    AskHoldersToClose,  // the holders are asked to close (/CLOSEAPPLICATIONS), then one more look
    GoOn,               // unattended: the log names them and the run goes on
};

// The existing files that the manifest's lines will replace, each once, in the manifest's order:
// every file the unzipper would write for a line (unzipper.h) whose name its folder holds already
// (TargetFolder::contains: a folder of that name too, which no program holds open as a file). A
// <Windows> line without a reported Windows folder replaces nothing.
std::vector<std::string> filesToReplace(const Manifest& manifest, const zip::Unzipper& unzipper,
                                        const std::string& installDir, const std::string& windowsFolder,
                                        FileSystem& fileSystem);

// Looks for those of `files` that another program holds open and settles them by `road`, noting
// each look's held files through `progress`: the user's answer (progress.lookAgainAtHeldFiles)
// decides whether to look again; the holders are asked to close at most once. Returns the files
// still held when the run goes on: their extraction fails as any other that cannot replace a file.
std::vector<std::string> settleHeldFiles(const std::vector<std::string>& files, HeldFilesRoad road,
                                         FileHolders& holders, InstallProgress& progress);

}  // namespace velmora::install
