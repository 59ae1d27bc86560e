// The install run's two ends after which the program cannot go on.
#pragma once

namespace velmora::install {

enum class FatalStop {
    TempFolder,      // the temp folder under the install directory cannot be made
    InstallFolders,  // a manifest line's folder cannot be made
};

// Thrown for a FatalStop, before anything after it is touched. The caller shows the stop's box
// and ends the program. Like ProgramEnded it is no std::exception, so that no handler that shows
// ordinary errors and goes on can take it for one.
struct FatalInstallStop {
    FatalStop stop;
};

}  // namespace velmora::install
