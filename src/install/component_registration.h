// The install run's component registration: regsvr32 for the two COM components.
#pragma once

#include <string>
#include <vector>

#include "install/needed_file.h"
#include "install/step_outcomes.h"
#include "platform/file_system.h"
#include "platform/program_launcher.h"

namespace velmora {

// The two components, in the order they are registered, from the install directory.
std::vector<install::NeededFile> RegisteredComponents();

// Starts regsvr32 from `systemDir` for the two components in `installDir`, waited, one after the
// other (nothing is started when `systemDir` is empty); raises "I/O error %d" when the install
// directory cannot be made current afterwards. Returns one outcome per component, in order.
std::vector<RegistrationOutcome> RegisterComponents(const std::string& installDir, const std::string& systemDir,
                                                    FileSystem& fileSystem, ProgramLauncher& launcher);

}  // namespace velmora
