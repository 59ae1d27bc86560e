// An environment variable read once and removed from the process's environment, so that no
// program this one starts (regsvr32, the product at Finish) inherits it: the archive password.
#pragma once

#include <optional>
#include <string>

#include "common/text_result.h"

namespace velmora {

// The variable's value (nullopt when it is not set; set but empty is ""), and it is gone from the
// environment afterwards; or why it could not be removed, naming it (then it stays set, and the
// program must not start anything).
TextResult<std::optional<std::string>> takeEnvironmentVariable(const char* name);

}  // namespace velmora
