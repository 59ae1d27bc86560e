// The install manifest reader: pure functions of the file's bytes (and the code page to read them in).
#include "install/manifest.h"

#include "common/error.h"
#include "common/os_error.h"
#include "zip/entry_names.h"

namespace velmora::install {

namespace {

// Without the cast, where char is signed, the bytes of a non-ASCII UTF-8 character would be
// negative, compare below the space and be trimmed off a folder name.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text up to its first NUL, which ends it.
std::string_view beforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool endsLine(char c) { return c == '\r' || c == '\n'; }

// Where the first NUL of `bytes` cuts the text, if it holds one.
std::optional<TextCut> cutOf(std::string_view bytes) {
    const std::string_view kept = beforeNul(bytes);
    if (kept.size() == bytes.size()) return std::nullopt;
    // The NUL starts a line of its own after a line end, else it lies in the last line kept.
    const bool startsLine = kept.empty() || endsLine(kept.back());
    return TextCut{splitManifestLines(kept).size() + (startsLine ? 1 : 0), kept.size()};
}

}  // namespace

std::string describeTextCut(const TextCut& cut) {
    return "a NUL byte at line " + std::to_string(cut.line) + " (byte offset " + std::to_string(cut.offset) +
           ") ends the text";
}

std::optional<ManifestText> decodeManifest(std::string_view bytes, const AnsiCodePage& ansiCodePage) {
    const std::optional<TextCut> cut = cutOf(bytes);
    const std::string_view kept = beforeNul(bytes);
    const bool marked = kept.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
    const std::string_view body = marked ? kept.substr(kUtf8ByteOrderMark.size()) : kept;
    if (zip::isValidUtf8(body)) return ManifestText{std::string(body), false, cut};
    if (marked) return std::nullopt;
    OsResult<std::string> converted = ansiCodePage.toUtf8(kept);
    if (converted.error() == os_error::kNoUnicodeTranslation) return std::nullopt;
    if (!converted)
        throw Error("The text could not be converted from code page " + std::to_string(ansiCodePage.number()) + ". " +
                    ansiCodePage.describeError(converted.error()));
    return ManifestText{std::move(*converted), true, cut};
}

std::vector<std::string_view> splitManifestLines(std::string_view text) {
    text = beforeNul(text);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        std::size_t next = end;
        // CR LF is one line end; LF CR is two (the CR ends an empty line).
        if (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '\n') ++next;
        start = next;
    }
    return lines;
}

Manifest readManifest(std::string_view text) {
    Manifest manifest;
    const std::vector<std::string_view> lines = splitManifestLines(text);
    manifest.lineCount = lines.size();
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = lines[number - 1];
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        manifest.entries.push_back({std::string(trim(line.substr(0, tab))), std::string(line.substr(tab + 1)), number});
    }
    return manifest;
}

}  // namespace velmora::install
