// Windows' path-length limits and the \\?\ forms (see the header).
#include "platform/long_paths.h"

#include <cctype>
#include <string_view>

#include "common/ascii.h"

namespace velmora::long_paths {

namespace {

constexpr const char* kExtendedPrefix = "\\\\?\\";  // \\?\ .
constexpr const char* kDevicePrefix = "\\\\.\\";    // \\.\ .
constexpr const char* kExtendedUncPrefix = "\\\\?\\UNC\\";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "UNC\" after the prefix, letter case aside, as Windows reads it.
bool isExtendedUnc(const std::string& path) {
    return startsWith(path, kExtendedPrefix) && ascii::toUpper(std::string_view(path).substr(4, 4)) == "UNC\\";
}

}  // namespace

std::size_t utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte belongs to the character before
        units += byte >= 0xF0 ? 2 : 1;        // a four-byte character is a surrogate pair
    }
    return units;
}

bool isExtendedForm(const std::string& path) {
    return startsWith(path, kExtendedPrefix) || startsWith(path, kDevicePrefix);
}

bool fitsPlainForm(const std::string& fullPath, PathUse use) {
    return utf16Length(fullPath) < (use == PathUse::newFolder ? kMaxNewFolderPath : kMaxPath);
}

std::string systemForm(const std::string& fullPath, PathUse use) {
    if (isExtendedForm(fullPath) || fitsPlainForm(fullPath, use)) return fullPath;
    if (startsWith(fullPath, "\\\\")) return kExtendedUncPrefix + fullPath.substr(2);
    return kExtendedPrefix + fullPath;
}

std::string plainForm(const std::string& path) {
    if (isExtendedUnc(path)) return "\\\\" + path.substr(8);
    const bool drive = path.size() >= 6 && std::isalpha(static_cast<unsigned char>(path[4])) && path[5] == ':';
    if (startsWith(path, kExtendedPrefix) && drive) return path.substr(4);
    return path;
}

bool fitsCurrentDirectory(const std::string& fullPath) {
    const std::string path = plainForm(fullPath);
    const bool trailing = path.size() > 3 && path.back() == '\\';
    return utf16Length(path) - (trailing ? 1 : 0) <= kMaxCurrentDirectory;
}

bool fitsShell(const std::string& path) { return fitsPlainForm(path, PathUse::file); }

}  // namespace velmora::long_paths
