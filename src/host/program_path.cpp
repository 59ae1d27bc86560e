// The program's own path in its plain form (see the header).
#include "host/program_path.h"

#include "common/ascii.h"
#include "platform/long_paths.h"

namespace velmora {

std::string plainProgramPath(const std::string& reported) {
    // A module's path is always a full one, so a leading "UNC\" can only be Wine's spelling of a
    // network path, never a relative path into a folder of that name.
    if (reported.size() > 4 && ascii::toUpper(reported.substr(0, 4)) == "UNC\\") return "\\\\" + reported.substr(4);
    return long_paths::plainForm(reported);
}

}  // namespace velmora
