// The program's one setting, ArchivePassword.
#include "common/settings.h"

#include "common/ascii.h"
#include "common/utf8.h"

namespace velmora {

namespace {

// Moves both ends inward past blanks; a text of blanks only makes them meet and gives an empty
// string.
std::string trimmed(const std::string& text) {
    const auto isBlank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isBlank(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool startsWith(const std::string& bytes, const char* mark) { return bytes.rfind(mark, 0) == 0; }

}  // namespace

std::string settingsText(const std::string& fileBytes) {
    if (startsWith(fileBytes, "\xFF\xFE")) return utf8::fromUtf16Bytes(std::string_view(fileBytes).substr(2), false);
    if (startsWith(fileBytes, "\xFE\xFF")) return utf8::fromUtf16Bytes(std::string_view(fileBytes).substr(2), true);
    if (startsWith(fileBytes, "\xEF\xBB\xBF")) return fileBytes.substr(3);
    return fileBytes;
}

std::optional<std::string> iniValue(const std::string& iniFile, const std::string& section, const std::string& key) {
    const std::string text = settingsText(iniFile);
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            inSection = close != std::string::npos &&
                        ascii::equalIgnoringCase(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string::npos ||
            !ascii::equalIgnoringCase(trimmed(line.substr(0, equals)), key))
            continue;
        std::string value = trimmed(line.substr(equals + 1));
        if (value.size() >= 2 &&
            ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

}  // namespace velmora
