// The version key (the digit string of a version) and the ordering of installed versions.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace velmora {

// A version's four numbers as the installation record stores them (REG_DWORD values).
struct VersionParts {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t release = 0;
    std::uint32_t build = 0;

    // Part by part, major first: a part wider than its key slot still orders as a number.
    friend auto operator<=>(const VersionParts&, const VersionParts&) = default;
};

// Major, minor and release in two-digit slots, build in a three-digit slot, each zero-padded
// and written in full when wider: 2.0.1.23 gives "020001023". A negative part is the REG_DWORD
// it was read from seen as signed, so it is written as that unsigned number.
std::string FormatVersionKey(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build);
std::string FormatVersionKey(const VersionParts& version);

}  // namespace velmora
