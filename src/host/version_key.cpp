// The version key.
#include "host/version_key.h"

namespace velmora {

namespace {

std::string padded(std::uint32_t part, std::size_t width) {
    std::string digits = std::to_string(part);
    // The size test keeps the unsigned subtraction from wrapping around: 23 at width 3 gains one
    // zero, while 1234 skips the insert.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

std::string FormatVersionKey(const VersionParts& version) {
    return padded(version.major, 2) + padded(version.minor, 2) + padded(version.release, 2) + padded(version.build, 3);
}

std::string FormatVersionKey(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build) {
    // The four braced values form a VersionParts, so the other overload does the formatting; a
    // part of -1 reaches it as 4294967295.
    return FormatVersionKey({static_cast<std::uint32_t>(major), static_cast<std::uint32_t>(minor),
                             static_cast<std::uint32_t>(release), static_cast<std::uint32_t>(build)});
}

}  // namespace velmora
