// Code page 1252 to UTF-8, by table.
#include "platform/memory/code_page_1252.h"

#include <algorithm>

namespace velmora::memory {

namespace {

// 0x80 to 0x9F as UTF-8: where 1252 differs from Latin-1. The five bytes 1252 leaves undefined
// map to the C1 controls of the same number, as Windows maps them.
constexpr const char* kHighControls[32] = {
    "\u20AC",   "\xC2\x81", "\u201A", "\u0192", "\u201E", "\u2026",   "\u2020", "\u2021",
    "\u02C6",   "\u2030",   "\u0160", "\u2039", "\u0152", "\xC2\x8D", "\u017D", "\xC2\x8F",
    "\xC2\x90", "\u2018",   "\u2019", "\u201C", "\u201D", "\u2022",   "\u2013", "\u2014",
    "\u02DC",   "\u2122",   "\u0161", "\u203A", "\u0153", "\xC2\x9D", "\u017E", "\u0178",
};

}  // namespace

OsResult<std::string> CodePage1252::toUtf8(std::string_view bytes) const {
    if (failWith != os_error::kSuccess) return osFailure(failWith);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::find(bytesWithoutCharacter.begin(), bytesWithoutCharacter.end(), byte) != bytesWithoutCharacter.end())
            return osFailure(os_error::kNoUnicodeTranslation);
        if (byte < 0x80) {
            text += c;
        } else if (byte < 0xA0) {
            text += kHighControls[byte - 0x80];
        } else {
            // 0xA0 to 0xFF are U+00A0 to U+00FF: two bytes of UTF-8.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace velmora::memory
