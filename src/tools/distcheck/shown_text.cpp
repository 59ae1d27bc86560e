// Escaping for the JSON and the text report, over the reader's own UTF-8 rule.
#include "tools/distcheck/shown_text.h"

#include <cstdio>

#include "zip/entry_names.h"

namespace velmora::distcheck {

namespace {

// The length of the valid UTF-8 character at the start of `text`, 0 when its first byte begins
// none. A character's shorter starts are never valid, so the first valid length is the one.
std::size_t characterLength(std::string_view text) {
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length)
        if (zip::isValidUtf8(text.substr(0, length))) return length;
    return 0;
}

std::string escaped(const char* format, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// C1 control characters, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
bool isC1(std::string_view character) {
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
           static_cast<unsigned char>(character[1]) < 0xA0;
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string result = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text.substr(i));
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 0) result += "\\ufffd";
        else if (c == '"') result += "\\\"";
        else if (c == '\\') result += "\\\\";
        else if (c == '\n') result += "\\n";
        else if (c == '\r') result += "\\r";
        else if (c == '\t') result += "\\t";
        else if (c < 0x20) result += escaped("\\u%04x", c);
        else result.append(text.substr(i, length));
        i += length == 0 ? 1 : length;
    }
    return result + "\"";
}

std::string terminalText(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text.substr(i));
        const std::string_view character = text.substr(i, length == 0 ? 1 : length);
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 0 || c < 0x20 || c == 0x7F || isC1(character)) {
            for (const char byte : character) result += escaped("\\x%02X", static_cast<unsigned char>(byte));
        } else {
            result.append(character);
        }
        i += character.size();
    }
    return result;
}

}  // namespace velmora::distcheck
