// The texts an English Windows gives for the error numbers the ports meet.
#pragma once

#include <string>

#include "common/os_error.h"

namespace velmora {

// Windows' English text for the error number, without a trailing line break; "System error N."
// for a number not in the table. The words of the in-memory machine, the fakes and the POSIX
// adapter, so that what a user reads does not depend on the host the program was tested on.
std::string windowsErrorText(OsError code);

}  // namespace velmora
