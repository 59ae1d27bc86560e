// UTF-8 texts cut to a length counted in UTF-16 code units.
#include "common/utf8.h"

namespace velmora::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// A lead byte of four (0xF0-0xF7): a code point beyond U+FFFF, a surrogate pair in UTF-16.
bool startsSupplementary(unsigned char c) { return c >= 0xF0; }
}  // namespace

std::string prefixWithinUtf16Units(const std::string& text, std::size_t units) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isContinuation(c)) continue;
        const std::size_t width = startsSupplementary(c) ? 2 : 1;
        if (count + width > units) return text.substr(0, i);
        count += width;
    }
    return text;
}

}  // namespace velmora::utf8
