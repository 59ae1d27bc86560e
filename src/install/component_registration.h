// The install run's component registration: regsvr32 for the two COM components.
#pragma once

#include <string>
#include <vector>

#include "install/needed_file.h"
#include "install/step_outcomes.h"
#include "platform/file_system.h"
#include "platform/program_launcher.h"

namespace velmora::install {

// The two components, in the order they are registered, from the install directory.
std::vector<NeededFile> registeredComponents();

// Makes `installDir` current (a failure is ignored) and starts regsvr32 from `systemDir` for the
// two components in it, waited, one after the other (nothing is started when `systemDir` is
// empty, nor for a component beyond the path length regsvr32 can load). Returns one outcome per
// component, in order.
std::vector<RegistrationOutcome> registerComponents(const std::string& installDir, const std::string& systemDir,
                                                    FileSystem& fileSystem, ProgramLauncher& launcher);

// The registration's last act, apart so that the outcomes can be told first: makes `installDir`
// current again with the call that reports failure, raising "I/O error %d".
void makeInstallDirCurrentAgain(const std::string& installDir, FileSystem& fileSystem);

}  // namespace velmora::install
