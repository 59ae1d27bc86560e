// Error numbers to text on Windows: the system's own message.
#pragma once

#include <string>

#include "common/os_error.h"

namespace velmora::win32 {

// FormatMessage's text for the error number in the user's language, without a trailing line
// break; "System error N." for a number the system has no text for.
std::string describeOsError(OsError code);

}  // namespace velmora::win32
