// The log's words for an exit code, which its exit line gives beside the number.
#pragma once

namespace velmora::log {

// What the code says (see common/exit_codes.h), e.g. "the installation completed"; "unknown" for
// a code the program never ends with.
const char* exitCodeMeaning(int exitCode);

}  // namespace velmora::log
