// The names the setup program gives the files it stages beside their targets, in one place: the
// adapters make them, and a later run knows its own leftovers by them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// "~vlm<process>-<number>.tmp", both numbers in eight lower-case hex digits: unique to the
// process, and short enough that a long target name does not make it too long.
std::string stagedFileName(std::uint32_t processId, std::uint32_t number);

// Whether `name` (a bare file name) is one stagedFileName makes, letter case aside (as the system
// compares names). Nothing else is ever taken for a leftover of ours.
bool isStagedFileName(const std::string& name);

// A listing pattern that finds every staged file name (and possibly more: check each name).
inline constexpr const char* kStagedFilePattern = "~vlm*.tmp";

}  // namespace velmora
