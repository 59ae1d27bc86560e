// The setup state: the fields of the main window that every step of the wizard shares.
#pragma once

#include <cstdint>
#include <string>

#include "host/system_folders.h"

namespace velmora {

// Indices of the wizard's pages, as FNextPage holds them.
enum PageIndex : std::int32_t {
    kIntroPage = 0,
    kLicenseAgreementPage = 1,
    kInstallDirPage = 2,
    kUpdateOptionsPage = 3,
    kInstallFilesPage = 4,
    kTherapistPage = 5,
    kSetupCompletePage = 6,
};

// Names are appended to paths with a leading backslash. The folders are held as the host reported
// them, FSourceDir without a trailing backslash, and FInstallDir as the text exactly as typed (so
// it may end in one). Everything starts empty, false or 0, as in a zero-filled window.
struct SetupState {
    std::string FSourceDir;
    std::string FInstallDir;
    std::string FDefaultInstallDir;
    std::string FProgramFilesDir;
    std::string FWindowsDir;
    std::string FSystemDir;
    std::string FCommonDesktopDir;
    std::string FCommonProgramsDir;
    std::string FDesktopDir;
    std::string FProgramsDir;
    bool FNewInstall = false;
    bool FUpdateInstall = false;
    std::int32_t FNextPage = 0;

    // The seven folder fields, as the steps take them.
    SystemFolders systemFolders() const {
        return {FProgramFilesDir,   FWindowsDir, FSystemDir,  FCommonDesktopDir,
                FCommonProgramsDir, FDesktopDir, FProgramsDir};
    }
    void takeSystemFolders(const SystemFolders& folders) {
        FProgramFilesDir = folders.programFiles;
        FWindowsDir = folders.windows;
        FSystemDir = folders.system;
        FCommonDesktopDir = folders.commonDesktop;
        FCommonProgramsDir = folders.commonPrograms;
        FDesktopDir = folders.desktop;
        FProgramsDir = folders.programs;
    }
};

}  // namespace velmora
