// The staged files' names: made and recognised by the same rule.
#include "platform/staged_file_name.h"

#include <cctype>

#include "common/ascii.h"

namespace velmora {

namespace {

// Builds a name from two numbers and tests names against the same prefix, suffix and digit count,
// so a change to these constants reaches both sides.
constexpr const char* kPrefix = "~vlm";
constexpr const char* kSuffix = ".tmp";
// Must match what appendHex writes: shifts from 28 down to 0 in steps of 4 make eight digits.
constexpr std::size_t kDigits = 8;

void appendHex(std::string& out, std::uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) out += "0123456789abcdef"[(value >> shift) & 0xF];
}

bool hexDigitsAt(const std::string& text, std::size_t at) {
    // No bounds check here; isStagedFileName tests the whole length before it calls this.
    for (std::size_t i = at; i < at + kDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace

std::string stagedFileName(std::uint32_t processId, std::uint32_t number) {
    std::string name = kPrefix;
    appendHex(name, processId);
    name += '-';
    appendHex(name, number);
    return name + kSuffix;
}

bool isStagedFileName(const std::string& name) {
    const std::string folded = ascii::toUpper(name);
    const std::string prefix = ascii::toUpper(kPrefix);
    const std::string suffix = ascii::toUpper(kSuffix);
    // With these constants dash is 12 and end is 21, so only a 25-character name can pass, such as
    // "~vlm00001a2b-00000003.tmp".
    const std::size_t dash = prefix.size() + kDigits;
    const std::size_t end = dash + 1 + kDigits;
    return folded.size() == end + suffix.size() && folded.compare(0, prefix.size(), prefix) == 0 &&
           hexDigitsAt(folded, prefix.size()) && folded[dash] == '-' && hexDigitsAt(folded, dash + 1) &&
           folded.compare(end, std::string::npos, suffix) == 0;
}

}  // namespace velmora
