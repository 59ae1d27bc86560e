// UTF-8 texts cut to a number of characters (code points), never inside one.
#include "ui/utf8.h"

namespace velmora::ui {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::string utf8Prefix(const std::string& text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (count == characters) return text.substr(0, i);
        ++count;
    }
    return text;
}

}  // namespace velmora::ui
