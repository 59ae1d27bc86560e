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

}  // namespace

std::optional<ManifestText> decodeManifest(std::string_view bytes, const AnsiCodePage& ansiCodePage) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    // substr clamps its count, so input shorter than three bytes simply compares unequal.
    const bool marked = bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
    const std::string_view body = marked ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
    // UTF-8 has to be tried first: a single-byte code page accepts most UTF-8 bytes too, and in
    // 1252 the two bytes of "é" (C3 A9) would turn into "Ã©".
    if (zip::isValidUtf8(body)) return ManifestText{std::string(body), false};
    if (marked) return std::nullopt;
    OsResult<std::string> converted = ansiCodePage.toUtf8(bytes);
    // Tested ahead of the general failure below, so that undecodable text reaches runManifestStep
    // as nullopt and is raised there as ManifestNotText.
    if (converted.error() == os_error::kNoUnicodeTranslation) return std::nullopt;
    if (!converted)
        throw Error("The text could not be converted from code page " + std::to_string(ansiCodePage.number()) + ". " +
                    ansiCodePage.describeError(converted.error()));
    return ManifestText{std::move(*converted), true};
}

// The lines are views into `text`, which must outlive them; readManifest copies what it keeps.
std::vector<std::string_view> splitManifestLines(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        std::size_t next = end;
        // CR LF is one line end; LF CR is two (the CR ends an empty line).
        if (next < text.size() && text[next] == '\r') ++next;
        // Not an else: for "a\r\nb", `end` is 1, the CR moves `next` to 2 and the LF to 3, where
        // "b" starts.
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
        // Only the first tab divides: " bin \t*.dll\tx" gives the folder "bin" and the mask
        // "*.dll\tx".
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        manifest.entries.push_back(
            {std::string(trim(line.substr(0, tab))), std::string(line.substr(tab + 1)), number});
    }
    return manifest;
}

}  // namespace velmora::install
